#pragma once

#include "platform/engine/Component.h"

// Pauses a level in play when the player looks away: the window loses the focus or is
// minimised. It opens the pause window as the pause button does, so the clock does not run while
// nobody looks; a level not yet started (its clock starts with the first tap), already paused or
// over is left alone. It sits after the advertising manager on the start scene, so the manager
// notes the time of leaving first.
class AbsencePause : public engine::Component {
  public:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    // The pause, when a level is being played on screen; true when it paused.
    static bool PauseLevelInPlay();
};
