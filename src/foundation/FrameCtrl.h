#pragma once

#include "platform/engine/Component.h"

// Lowers the target frame rate from 60 to 30 while the screen is left untouched: 60 while a
// touch is down and for 20 s after the last one (60 s after start before any touch), 30
// otherwise.
class FrameCtrl : public engine::Component {
  public:
    static inline bool _Can30Rate = true;

    int _TargetFrameRate = 60;
    double _TouchTime = 60;

    void Update() override;
};
