#pragma once

#include "economy/TaskType.h"

// The receiving end of countable game events: the task manager implements it and registers
// itself when it wakes. Until one is registered the events are dropped, which is what a run
// without tasks means.
class ITaskCounter {
  public:
    virtual ~ITaskCounter() = default;
    // change true: the count becomes v; false: v is added to it.
    virtual void Complete(TaskType t, int v, bool change) = 0;
    // A level started; v is the highest level reached.
    virtual void CompleteLv(int v) = 0;
};

// Where the wallet, the themes and the level logic report their events.
class TaskCounter {
  public:
    // Does not take ownership; pass nullptr to unregister.
    static void Set(ITaskCounter* counter);
    static ITaskCounter* Get();

    static void Complete(TaskType t, int v, bool change);
    static void CompleteLv(int v);

  private:
    static ITaskCounter* counter_;
};
