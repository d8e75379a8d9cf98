/*
 * Stores the look, the one-switch pace and the volumes, and passes on those that another object
 * holds. The contrast setter stores first and then applies to GRoot; the volume setters do the
 * same towards SoundManager, since the apply functions read the store. The switch seconds are only
 * stored, so whoever uses them has to ask again.
 */
#include "foundation/AccessPlay.h"

#include <algorithm>

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/SoundManager.h"
#include "foundation/StoredKeys.h"
#include "platform/ui/GRoot.h"

namespace access_play {

namespace {

int Percent(int value) {
    return std::clamp(value, 0, 100);
}

}  // namespace

bool HighContrast() {
    return PlayerPrefsMgr::GetInt(Keys::AccessContrast) == 1;
}

void HighContrast(bool on) {
    PlayerPrefsMgr::SetInt(Keys::AccessContrast, on ? 1 : 0);
    ApplyHighContrast();
}

void ApplyHighContrast() {
    ui::GRoot::inst().highContrast(HighContrast());
}

int SwitchSeconds() {
    // A damaged value between the steps reads as the nearest one below it.
    const int stored = PlayerPrefsMgr::GetInt(Keys::AccessSwitch);
    int step = kSwitchSteps[0];
    for (const int s : kSwitchSteps) {
        // Needs kSwitchSteps in rising order: a stored 4 passes 0, 1, 2 and 3 and stays at 3.
        if (s <= stored) {
            step = s;
        }
    }
    return step;
}

void SwitchSeconds(int seconds) {
    PlayerPrefsMgr::SetInt(Keys::AccessSwitch, seconds);
}

int MusicVolume() {
    return PlayerPrefsMgr::GetInt(Keys::VolumeMusic);
}

void MusicVolume(int percent) {
    PlayerPrefsMgr::SetInt(Keys::VolumeMusic, Percent(percent));
    ApplyVolumes();
}

int EffectsVolume() {
    return PlayerPrefsMgr::GetInt(Keys::VolumeSound);
}

void EffectsVolume(int percent) {
    PlayerPrefsMgr::SetInt(Keys::VolumeSound, Percent(percent));
    ApplyVolumes();
}

void ApplyVolumes() {
    // Percent become factors, 70 giving 0.7. Both go out together, so changing one sends the other
    // again unchanged.
    SoundManager::SetVolumes(static_cast<float>(MusicVolume()) / 100.0f,
                             static_cast<float>(EffectsVolume()) / 100.0f);
}

}  // namespace access_play
