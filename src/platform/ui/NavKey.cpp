/*
 * Translates navigation keys to text names and back through one table, so both directions agree.
 */
#include "platform/ui/NavKey.h"

#include <array>
#include <utility>

namespace ui {

namespace {

constexpr std::array<std::pair<NavKey, const char*>, 13> kNames = {{
    {NavKey::Up, "up"},
    {NavKey::Down, "down"},
    {NavKey::Left, "left"},
    {NavKey::Right, "right"},
    {NavKey::Accept, "accept"},
    {NavKey::Cancel, "cancel"},
    {NavKey::Action1, "action1"},
    {NavKey::Action2, "action2"},
    {NavKey::Action3, "action3"},
    {NavKey::Action4, "action4"},
    {NavKey::Menu, "menu"},
    {NavKey::Next, "next"},
    {NavKey::Previous, "previous"},
}};

}  // namespace

const char* NavKeyName(NavKey key) {
    for (const auto& [k, name] : kNames) {
        if (k == key) {
            return name;
        }
    }
    // A key without a table row reads as "up", so the result is never null; a new key needs its
    // own row.
    return "up";
}

std::optional<NavKey> NavKeyFromName(std::string_view name) {
    for (const auto& [k, n] : kNames) {
        if (name == n) {
            return k;
        }
    }
    // Names match exactly, case included: "Up" gives nothing.
    return std::nullopt;
}

}  // namespace ui
