#pragma once

#include <functional>
#include <memory>

#include "foundation/PoolBase.h"

// The pool of one kind: it creates the kind's class when it has no idle object.
class PoolsGeneral : public PoolBase {
  public:
    using Factory = std::function<std::unique_ptr<IPool>()>;

    // A pool for a kind, its class the one registered for the kind.
    explicit PoolsGeneral(PoolType _type);
    // A pool whose objects come from the given factory (used for kinds tested on their own).
    PoolsGeneral(PoolType _type, Factory factory);

    IPool* Get() override;

    // Sets the class a kind's pools create. The game registers its kinds when it starts; the
    // registration outlives the pools, so a test that destroys the registry keeps it.
    static void Register(PoolType type, Factory factory);
    // The registered class of a kind; empty for a kind whose class has not been registered.
    static Factory FactoryOf(PoolType type);
    static bool IsRegistered(PoolType type);

  private:
    Factory t;
};
