/*
 * Each frame counts the time left since the last touch down and derives the loop's target frame
 * rate.
 */
#include "foundation/FrameCtrl.h"

#include "platform/engine/FrameLoop.h"

void FrameCtrl::Update() {
    engine::FrameLoop& loop = Loop();
    _TouchTime -= loop.deltaTime();
    const bool touching = loop.touchCount() > 0;
    _TargetFrameRate = !touching && _Can30Rate && _TouchTime < 0 ? 30 : 60;
    loop.targetFrameRate(_TargetFrameRate);
    if (touching) {
        _TouchTime = 20;
    }
}
