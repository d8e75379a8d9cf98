#pragma once

#include <functional>

#include "puzzle/LevelPorts.h"

// The level logic's result and revive ports, opening the real windows.
class GameOverPort : public IGameOverWnd {
  public:
    void Won(int starNum, int time) override;
    void Show(bool isWin, int starNum, int time) override;
};

class ContinuePort : public IContinueWnd {
  public:
    void Show(bool isBom, int time, std::function<void(bool)> cb) override;
};
