#pragma once

namespace ui {
class GButton;
}

// The two sound switches as the pause and settings windows show and flip them: a switch button
// is selected while its sound is off.
namespace sound_toggles {

// Plays the button sound, turns the switch to 1 unless it was 1 (then to 0), applies and stores
// it.
void FlipSound();
void FlipMusic();
// Shows the stored switches on the two buttons (either may be null).
void Show(ui::GButton* sound, ui::GButton* music);

}  // namespace sound_toggles
