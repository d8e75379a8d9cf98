#pragma once

#include "windows/UIBase.h"

namespace ui {
class EventContext;
}

// Asks before the game is left; the big banner shows while it is open.
class ExitWnd : public UIBase<ExitWnd> {
  public:
    ExitWnd();

  protected:
    void Construct() override;
    void close(ui::EventContext* context) override;
};
