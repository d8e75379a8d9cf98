#pragma once

#include <cstdint>

namespace ui {
class GRoot;
}

// Fingerprints of a running session that a replay compares with what was recorded.
namespace replay {

// The stored values as the game holds them (the cached store, flushed or not).
std::uint64_t PrefsHash();
// Every object of the interface: kind, name, place, size, scale, turn, opacity, visibility, text.
std::uint64_t SceneHash(ui::GRoot& root);
// The pixels of the screen drawn offscreen at the design size.
std::uint64_t ScreenHash(ui::GRoot& root);

}  // namespace replay
