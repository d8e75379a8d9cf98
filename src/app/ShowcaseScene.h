#pragma once

#include <string>

namespace ui {
class GRoot;
class GComponent;
}  // namespace ui

// What the program shows until the game's own windows exist: the toolkit's showcase package,
// with a strip of the ten interface languages and a particle effect, so that every kind of
// object, every script and the effects can be seen in one screen.
class ShowcaseScene {
  public:
    // Adds the showcase to the root; none (with a logged error) when the package is missing.
    static ui::GComponent* Build(ui::GRoot& root, const std::string& assets);
    // "Play" in each of the ten interface languages, in the order of the language keys.
    static const char* const kLanguages[10][2];
    // The tasks of the showcase's list page.
    static constexpr int kTaskCount = 12;
    static const char* const kTasks[kTaskCount];
};
