/*
 * Runs coroutines in slices, one pass per Resume call. Step decides whether a single routine may
 * go on, and Routines walks its list and drops the ended ones. A flag marks a running pass, so
 * StopAll called from inside a routine only leaves a request, which Resume carries out once that
 * routine has suspended or ended.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the log says why, nothing else is torn down.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& ex) {
        Log::Exception(std::string("routine: ") + ex.what());
    } catch (...) {
        Log::Exception("routine: unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

bool Routine::Step() {
    if (done()) {
        return false;
    }
    auto& until = handle_.promise().until;
    if (until) {
        if (!until()) {
            return true;
        }
        // Cleared before resuming, because the routine may set its next condition while it runs;
        // clearing afterwards would wipe that one.
        until = nullptr;
    }
    handle_.resume();
    return !handle_.done();
}

Routines::~Routines() {
    routines_.clear();
}

void Routines::Start(Routine routine) {
    if (!routine.done()) {
        routines_.push_back(std::move(routine));
    }
}

void Routines::Resume() {
    if (resuming_) {
        return;
    }
    resuming_ = true;
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && !stopRequested_; ++i) {
        // The vector may grow while the routine runs; index, never a reference kept across it.
        Routine current = std::move(routines_[i]);
        const bool alive = current.Step();
        // An ended routine is not moved back: its coroutine frame is destroyed with `current`, and
        // the emptied slot counts as done, so the erase_if below removes it.
        if (alive) {
            routines_[i] = std::move(current);
        }
    }
    resuming_ = false;
    if (stopRequested_) {
        stopRequested_ = false;
        routines_.clear();
        return;
    }
    std::erase_if(routines_, [](const Routine& r) { return r.done(); });
}

void Routines::StopAll() {
    if (resuming_) {
        stopRequested_ = true;
        return;
    }
    routines_.clear();
}

}  // namespace engine
