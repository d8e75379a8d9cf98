#pragma once

#include <memory>
#include <stdexcept>

#include "flow/CtrlMgr.h"

// Raised by operations that must never be reached.
class NotImplementedError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Holds the current game-mode controller. Until one is selected, inst() is a placeholder that
// cannot be shown.
class GameCtrl : public CtrlMgr {
  public:
    UI* _UICtrl() override { return nullptr; }
    void Show() override;

    static CtrlMgr& inst();
    // Takes ownership; the controller lives until another is selected or the process ends.
    static void SelectGame(std::unique_ptr<CtrlMgr> ctrl);
    // Drops the selected controller (tests start from here).
    static void ResetForTests();

  private:
    static GameCtrl& Placeholder();
    static std::unique_ptr<CtrlMgr> _inst;
};
