#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "economy/TaskType.h"
#include "windows/UIBase.h"

namespace ui {
class Controller;
class GButton;
class GList;
class GObject;
}  // namespace ui

struct TaskData;
class ChengJiuWnd;

// The task window: the achievement steps (page 0) and the daily tasks (page 1) as lists whose
// items claim their coin reward one by one or up to four at once, and the achievements (page 2)
// that ChengJiuWnd builds. Each item's "go" button sends the player where its task is advanced.
class TaskWnd : public UIBase<TaskWnd> {
  public:
    static constexpr int kClaimAllAtMost = 4;
    // The page of the tasks of the day.
    static constexpr int kDailyPage = 1;
    static constexpr float kClaimAllStep = 0.05f;

    TaskWnd();
    ~TaskWnd() override;

    void Show() override;
    void InitLanguage() override;
    // Shown after a level's result: cb runs when the window closes.
    void ShowOnGameOver(std::function<void()> cb);
    void ShowPage(int num);
    void ShowList();
    // How many item objects in the list wait to be claimed.
    int GetAllClaimNum() const;
    void OnRender(int index, ui::GObject* object);
    void OnClaim(ui::GButton* btn);
    // Marks the task of btn claimed and flies its coins; completion runs once the item has gone.
    void Claiming(ui::GButton* btn, std::function<void()> completion);
    void ClaimAll();
    void OnStart(TaskType type);

    ui::GList* list = nullptr;
    std::vector<const TaskData*> _SelectData;
    ui::Controller* _Tab = nullptr;
    ui::GButton* _ClaimALlBtn = nullptr;
    std::function<void()> _CB;

  protected:
    void Construct() override;
    void close(ui::EventContext* context) override;

  private:
    std::unique_ptr<ChengJiuWnd> chengJiu_;
};

// Registers the task window with the home screen's task button and the result window, and the
// completion toast with the task manager. The game calls it once at start-up.
void InstallTaskWindows();
