#pragma once

#include <functional>

namespace engine {

// The reset of a piece of state the program keeps for the whole process (a singleton, a static
// class, a cached value), registered where that state is defined:
//
//     const engine::StaticReset kReset(engine::StaticReset::Stage::Values, [] { Shop::_n = 0; });
//
// RunAll() then takes the whole process back to how a new one starts, and a new static state
// cannot be left out of it by forgetting a list somewhere else. Stages run in their order; within
// a stage the order is not fixed, so a reset must not rely on another one of its stage.
class StaticReset {
  public:
    enum class Stage {
        // What holds tiles, windows and timers of everything below (the controllers).
        Controllers,
        // What lives on the interface's root and must go before it (toasts, effects).
        Overlays,
        // The interface's root with everything on it.
        Root,
        // What the windows left once their components went (closed windows, the finger).
        Windows,
        // The loaded packages; after the windows that showed them.
        Packages,
        // The pooled objects; after the windows that showed them.
        Pools,
        // The game's plain values, singletons and services.
        Values,
        // The cached preferences, dropped without a flush: whoever wanted them kept flushed
        // them on quit.
        Preferences,
        // The open key-value store.
        Store,
        // The platform's own state: resources, configuration, application information.
        Platform,
        // The audio back-end, after the clips the resources held went back to it.
        Audio,
    };

    StaticReset(Stage stage, std::function<void()> reset);
    StaticReset(const StaticReset&) = delete;
    StaticReset& operator=(const StaticReset&) = delete;

    // Runs every registered reset, stage by stage.
    static void RunAll();
};

}  // namespace engine
