#pragma once

#include <functional>
#include <memory>

#include "foundation/PoolBase.h"

// The pool of one kind: it creates the kind's class when it has no idle object.
class PoolsGeneral : public PoolBase {
  public:
    using Factory = std::function<std::unique_ptr<IPool>()>;

    // A pool for a kind, its class resolved from the fixed table of kinds.
    explicit PoolsGeneral(PoolType _type);
    // A pool whose objects come from the given factory (used for kinds tested on their own).
    PoolsGeneral(PoolType _type, Factory factory);

    IPool* Get() override;

    // The fixed table from kind to class; empty for a kind whose class has not been registered.
    static Factory FactoryOf(PoolType type);
    // Registers the class of a kind whose class lives above this layer (the effects). Pools
    // made afterwards create it.
    static void SetFactory(PoolType type, Factory factory);

  private:
    Factory t;
};
