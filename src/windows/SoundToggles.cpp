#include "windows/SoundToggles.h"

#include "economy/MyData.h"
#include "platform/ui/GButton.h"
#include "windows/UIBase.h"

namespace sound_toggles {

namespace {

void Flip(int& value) {
    WindowBase::PlaySound(WindowBase::kButtonSound);
    // Any stored value other than 1 counts as off, so one tap always turns it on.
    value = value != 1 ? 1 : 0;
}

}  // namespace

void FlipSound() {
    Flip(MyData::_Sound);
    MyData::SetSound();
}

void FlipMusic() {
    Flip(MyData::_Music);
    MyData::SetMusic();
}

void Show(ui::GButton* sound, ui::GButton* music) {
    if (sound != nullptr) {
        // The effects play at any value but 0.
        sound->selected(MyData::_Sound == 0);
    }
    if (music != nullptr) {
        // Shown as it is heard: the music plays only at exactly 1, so a damaged value shows off
        // and one tap turns it on.
        music->selected(MyData::_Music != 1);
    }
}

}  // namespace sound_toggles
