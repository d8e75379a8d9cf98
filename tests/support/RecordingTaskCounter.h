/*
 * Keeps what the code under test reports to the task counters in two vectors, in call order,
 * acting as the global counter from construction to destruction.
 */
#pragma once

#include <vector>

#include "economy/TaskCounter.h"

// Records every event reported to the task counters, and registers itself while alive.
class RecordingTaskCounter : public ITaskCounter {
  public:
    struct Event {
        TaskType type;
        int value;
        bool change;
        bool operator==(const Event&) const = default;
    };

    RecordingTaskCounter() { TaskCounter::Set(this); }
    // Clears the slot instead of putting back an earlier counter, so two of these must not
    // overlap.
    ~RecordingTaskCounter() override { TaskCounter::Set(nullptr); }
    RecordingTaskCounter(const RecordingTaskCounter&) = delete;
    RecordingTaskCounter& operator=(const RecordingTaskCounter&) = delete;

    void Complete(TaskType t, int v, bool change) override { events.push_back({t, v, change}); }
    void CompleteLv(int v) override { levels.push_back(v); }

    std::vector<Event> events;
    std::vector<int> levels;
};
