#pragma once

#include "economy/WalletPorts.h"

// Carries the wallet's two sound switches to the sound manager: effects off disables the one-shot
// output, music off disables the music source. Install with MyData::SetAudioSwitches(&Shared()).
class SoundSwitches : public IAudioSwitches {
  public:
    static SoundSwitches& Shared();

    void SetMusicEnabled(bool enabled) override;
    void SetSoundEnabled(bool enabled) override;
};
