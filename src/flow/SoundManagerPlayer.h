#pragma once

#include <string>

#include "puzzle/LevelPorts.h"

// The level logic's sounds, played through the sound table.
class SoundManagerPlayer : public ISoundPlayer {
  public:
    void PlayClip(const std::string& name, int num) override;
};
