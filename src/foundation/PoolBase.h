#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <unordered_map>

#include "foundation/IPool.h"

// One pool of idle objects of one kind.
//
// Ownership: the pool owns the memory of every object it has created or adopted, for as long as
// the pool lives (pools live for the whole process). Whoever holds a handed-out object borrows it
// and gives it back with Reset; the object is destroyed only when a full pool drops it (after
// its Dispose()) or when the pool itself goes away. Holders must drop their pointer once they
// have given the object back.
class PoolBase {
  public:
    virtual ~PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    // The most idle objects the pool keeps; one more returned is disposed of.
    int maxCount = 999;
    PoolType type = PoolType::Max;

    int CreateCount() const { return createCount_; }

    virtual IPool* Get() = 0;
    // Takes an object back. Objects this pool does not own are refused with an error in the log,
    // since queueing them would hand out memory nobody keeps alive.
    virtual void Reset(IPool* pools);

    // Takes over the memory of an object made outside the pool (the saved-board reader makes its
    // own tiles), so that it can be returned like any other. It is neither counted nor queued.
    IPool* Adopt(std::unique_ptr<IPool> object);
    bool Owns(const IPool* object) const { return owned_.contains(object); }

    const std::deque<IPool*>& Queue() const { return queue; }
    std::size_t OwnedCount() const { return owned_.size(); }

  protected:
    PoolBase() = default;

    void CreateCount(int value) { createCount_ = value; }
    // Registers a newly created object as owned by this pool.
    IPool* Keep(std::unique_ptr<IPool> object);

    std::deque<IPool*> queue;

  private:
    int createCount_ = 0;
    std::unordered_map<const IPool*, std::unique_ptr<IPool>> owned_;
};
