#pragma once

#include <functional>
#include <memory>

#include "puzzle/LevelPorts.h"

// Delayed calls on the timer manager's game-time interval timers, so they follow the frame loop
// and its clock exactly. Calls still pending when this object goes are dropped.
class TimerDelayedCalls : public IDelayedCalls {
  public:
    void DelayedCall(float seconds, std::function<void()> act) override;

  private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
