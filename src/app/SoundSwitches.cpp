/*
 * Passes both switches straight to SoundManager and keeps no state, so one shared object serves
 * the whole process.
 */
#include "app/SoundSwitches.h"

#include "foundation/SoundManager.h"

SoundSwitches& SoundSwitches::Shared() {
    static SoundSwitches switches;
    return switches;
}

void SoundSwitches::SetMusicEnabled(bool enabled) {
    SoundManager::SetMusicEnabled(enabled);
}

void SoundSwitches::SetSoundEnabled(bool enabled) {
    SoundManager::SetEffectsEnabled(enabled);
}
