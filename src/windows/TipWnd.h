#pragma once

#include <map>
#include <memory>

#include "economy/TaskType.h"
#include "windows/UIBase.h"

namespace ui {
class Controller;
class GButton;
class Transition;
}  // namespace ui

// The toast that pops up when a task reaches its target: for an achievement its icon, title and
// step, reported to the games service too; for a daily task the task's title. It keeps its own
// instance for the rest of the run, hidden between toasts; a tap opens the achievements.
class TipWnd : public UIBase<TipWnd> {
  public:
    // The toast's looks ("Model"): an achievement step, a task of the day.
    static constexpr int kAchievementModel = 0;
    static constexpr int kTaskModel = 1;

    TipWnd();

    static TipWnd& inst();
    // The instance if one was made.
    static TipWnd* Made() { return _inst.get(); }
    // Forgets the instance (a new process starts without one).
    static void Reset();

    void ShowTip(int lv, TaskType icon);
    void OnClick();
    bool HoldsKeys() const override { return false; }

    ui::GButton* com = nullptr;
    ui::Controller* _Lv = nullptr;
    ui::Transition* _ShowTransition = nullptr;
    std::map<int, int> _Dic;
    ui::Controller* _Model = nullptr;

  protected:
    void Construct() override;

  private:
    void Report(int page, TaskType icon);
    static inline std::unique_ptr<TipWnd> _inst;
};
