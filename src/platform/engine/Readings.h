#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The few things the game reads from the world outside its inputs and its clock: the wall clock,
// the local calendar day and the network's reachability. Each one goes through Take, so that a
// session recorder can note what was read and a playback can answer with what was read then.
class Readings {
  public:
    enum class Kind : std::uint8_t {
        WallClockMs,   // Unix time in ms
        LocalDay,      // YYYYMMDD in the device's time zone
        Reachability,  // a NetworkReachability
    };
    static constexpr int kKinds = 3;

    // Sees each value read, after the fact (the recorder).
    using Observer = std::function<void(Kind kind, std::int64_t value)>;
    // Answers a reading instead of the world (a playback); it gets what the world says.
    using Source = std::function<std::int64_t(Kind kind, std::int64_t live)>;

    // The value of `read()`, or what the installed source makes of it.
    static std::int64_t Take(Kind kind, const std::function<std::int64_t()>& read);
    static void SetObserver(Observer observer);
    static void SetSource(Source source);
    // Neither (tests, a new session).
    static void Reset();
};

}  // namespace engine
