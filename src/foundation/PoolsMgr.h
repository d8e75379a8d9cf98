#pragma once

#include <map>
#include <memory>

#include "foundation/PoolBase.h"

// The registry of pools, one per kind, each created the first time its kind is asked for or
// returned. The pools own the memory of the pooled objects (see PoolBase).
class PoolsMgr {
  public:
    static PoolsMgr& Inst();

    // An object of the kind, the longest idle one first; null (with an error in the log) for a
    // kind that has no class registered. The caller casts it to the kind's class.
    static IPool* Get(PoolType type);
    // Gives an object back to its kind's pool; null is ignored. Drop the pointer afterwards.
    static void Reset(IPool* pools);
    // Hands an object made outside the pools to its kind's pool (see PoolBase::Adopt).
    static IPool* Adopt(std::unique_ptr<IPool> object);

    // The pool of a kind, if it exists yet.
    PoolBase* Find(PoolType type) const;

    // Destroys the registry with every pooled object; for tests only, with no object in use.
    static void DestroyInstance();

    std::map<int, std::unique_ptr<PoolBase>> dic;

  private:
    PoolsMgr() = default;

    IPool* GetValue(PoolType type);
    void ResetValue(IPool* pools);
    PoolBase& PoolOf(PoolType type);

    static std::unique_ptr<PoolsMgr> inst;
};
