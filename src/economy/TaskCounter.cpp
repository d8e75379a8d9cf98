/*
 * Passes game events straight on to the counter registered last, so reporters need not know who
 * counts them. The process reset drops the borrowed pointer, and a counter must unregister before
 * it is destroyed.
 */
#include "economy/TaskCounter.h"

#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        [] { TaskCounter::Set(nullptr); });

}  // namespace

ITaskCounter* TaskCounter::counter_ = nullptr;

void TaskCounter::Set(ITaskCounter* counter) {
    counter_ = counter;
}

ITaskCounter* TaskCounter::Get() {
    return counter_;
}

void TaskCounter::Complete(TaskType t, int v, bool change) {
    if (counter_ != nullptr) {
        counter_->Complete(t, v, change);
    }
}

void TaskCounter::CompleteLv(int v) {
    if (counter_ != nullptr) {
        counter_->CompleteLv(v);
    }
}
