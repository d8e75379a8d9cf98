#pragma once

#include "puzzle/LevelPorts.h"

// The level logic's view of the player's progress: the level number and the theme draw of the
// tile themes, and the task counter.
class ThemeProgress : public ILevelProgress {
  public:
    int MaxLv() const override;
    int DrawTheme() override;
    void CompleteLv(int maxLv) override;
};
