/*
 * Passes each reading through two process-wide hooks kept in one static: an installed source may
 * replace the live value, then the observer is told the value the caller will get.
 */
#include "platform/engine/Readings.h"

#include "platform/engine/StaticReset.h"

namespace engine {

namespace {

struct Taps {
    Readings::Observer observer;
    Readings::Source source;
};

Taps& Installed() {
    static Taps taps;
    return taps;
}

const StaticReset kProcessReset(StaticReset::Stage::Platform, &Readings::Reset);

}  // namespace

std::int64_t Readings::Take(Kind kind, const std::function<std::int64_t()>& read) {
    Taps& taps = Installed();
    // The live read runs even when a source is installed, since the source is handed its result.
    std::int64_t value = read();
    if (taps.source) {
        value = taps.source(kind, value);
    }
    if (taps.observer) {
        taps.observer(kind, value);
    }
    return value;
}

void Readings::SetObserver(Observer observer) {
    Installed().observer = std::move(observer);
}

void Readings::SetSource(Source source) {
    Installed().source = std::move(source);
}

void Readings::Reset() {
    Installed() = {};
}

}  // namespace engine
