#pragma once

#include "puzzle/LevelPorts.h"

// The level logic's touch switch on the toolkit's root: while it is off no tap reaches any window.
class GRootTouch : public IUiRoot {
  public:
    void CanTouch(bool isCan) override;
};
