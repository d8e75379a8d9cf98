#pragma once

// The one reset of everything the program keeps for the whole process: the game's singletons
// and static classes (controllers, themes, wallet, task counter, cached preferences, pools,
// tables, platform services), the toolkit's root with its packages and tweens, the effects, the
// engine's audio back-end, resources, application information, and the open key-value store.
//
// After it the process is as a new one starts: the application shell calls it when it is torn
// down, the test world when it is built and torn down, and the executable before it sets up its
// back-ends. Each piece of such state registers its own reset where it is defined
// (engine::StaticReset, which also says in which order they run); the per-class resets are its
// parts, and nothing else should call them.
//
// Run it between frames, never from inside one: it destroys objects that the running frame's
// components and callbacks may be using.
void ResetProcessState();
