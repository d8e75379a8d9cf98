#pragma once

#include "foundation/PoolType.h"

// Every pooled object. The pool calls Reset() when the object comes back and Dispose() when the
// pool is full and the object is dropped for good; _Reseted is true while the object lies idle.
class IPool {
  public:
    virtual ~IPool() = default;

    virtual PoolType _PoolType() const = 0;
    virtual void Reset() = 0;
    virtual void Dispose() = 0;
    virtual bool _Reseted() const = 0;
    virtual void _Reseted(bool value) = 0;

  protected:
    IPool() = default;
    IPool(const IPool&) = default;
    IPool& operator=(const IPool&) = default;
};
