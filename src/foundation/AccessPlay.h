#pragma once

// More of the player's accessibility options: the high-contrast look, one-switch play and the
// volumes of the music and of the effects. Each is stored; each is off (or as designed) by
// default.
namespace access_play {

// Shapes and texts in the high-contrast look: tiles as white cards with black edges, a chosen
// tile yellow in a black frame. Setting it redraws at once; ApplyHighContrast shows the stored
// choice (at start).
bool HighContrast();
void HighContrast(bool on);
void ApplyHighContrast();

// One-switch play: the focus steps on by itself every so many seconds and the one switch
// chooses. 0 is off.
int SwitchSeconds();
void SwitchSeconds(int seconds);
// The steps the player chooses from, 0 (off) first.
inline constexpr int kSwitchSteps[] = {0, 1, 2, 3, 5};

// The volumes in percent, 0 to 100 (100 as designed); setting one applies it to what plays at
// once. The on/off switches of the settings still silence either whole.
int MusicVolume();
void MusicVolume(int percent);
int EffectsVolume();
void EffectsVolume(int percent);
// A slider's step, in percent.
inline constexpr int kVolumeStep = 10;
// Applies both stored volumes (at start, and when the music starts again).
void ApplyVolumes();

}  // namespace access_play
