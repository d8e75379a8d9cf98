/*
 * Drives one reused toast through its whole cycle. ShowTip drops steps already shown, fills in
 * either the achievement look or the daily task look, plays the show transition and hides the
 * window when that ends. The choice rests on ChengJiuWnd::Name: an empty name means a daily task,
 * and only named types go on to Report.
 */
#include "windows/TipWnd.h"

#include "economy/TaskMgr.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/Direction.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "services/UserSDKMgr.h"
#include "windows/ChengJiuWnd.h"
#include "windows/TaskTexts.h"
#include "windows/TaskWnd.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Overlays, &TipWnd::Reset);

constexpr const char* kTaskDoneKey = "任务完成";
constexpr const char* kAchievementKey = "获得成就";

// The title of the first task of that type, for the toast of a task outside achievements.
std::string TaskTitle(TaskType type) {
    for (const TaskData& d : TaskMgr::_Data()) {
        if (d.bType == type) {
            return task_texts::Text(d._Name);
        }
    }
    return {};
}

}  // namespace

TipWnd::TipWnd() : UIBase<TipWnd>("TipWnd") {}

TipWnd& TipWnd::inst() {
    if (!_inst) {
        _inst = Create();
        // Building a window leaves it visible, so it is hidden until the first ShowTip.
        _inst->Hide();
    }
    return *_inst;
}

void TipWnd::Reset() {
    _inst.reset();
}

void TipWnd::Construct() {
    if (Wnd != nullptr) {
        Wnd->SetRenderLayerDeep(AppParam::ToastLayer);
    }
    com = ui::Bind<ui::GButton>(Wnd, "tips", [this] { OnClick(); });
    _Lv = ui::GetController(com, "lv");
    _Model = ui::GetController(com, "Model");
    _ShowTransition = ui::GetTransition(Wnd, "show");
}

void TipWnd::ShowTip(int lv, TaskType icon) {
    if (Wnd == nullptr) {
        return;
    }
    const int key = static_cast<int>(icon);
    auto seen = _Dic.find(key);
    // _Dic holds the highest step shown for each type. After step 3, a call with 2 or 3 is ignored
    // and 4 shows.
    if (seen != _Dic.end() && seen->second >= lv) {
        return;
    }
    _Dic[key] = lv;
    const std::string& name = ChengJiuWnd::Name(icon);
    if (_Model != nullptr) {
        _Model->selectedIndex(name.empty() ? kTaskModel : kAchievementModel);
    }
    Show();
    ui::ApplyDirection(com, task_texts::RightToLeft());
    int page = 0;
    if (name.empty()) {
        // A task of the day: its title under "task complete", and the toast goes by itself.
        if (com != nullptr) {
            com->title(TaskTitle(icon));
            com->icon("ui://Game/icon_tasks");
        }
        if (auto* head = ui::Find<ui::GObject>(com, "head")) {
            head->text(task_texts::Text(kTaskDoneKey));
        }
    } else {
        if (_Lv != nullptr) {
            // Clamped to the controller's pages: with 4 pages, lv 6 selects page 3 and lv -1
            // selects page 0.
            page = std::min(std::max(lv, 0), _Lv->pageCount() - 1);
            _Lv->selectedIndex(page);
        }
        if (com != nullptr) {
            if (task_texts::Has(name)) {
                com->title(task_texts::Text(name));
            } else {
                task_texts::Text(name);  // logs the missing row; the title stays
            }
            com->icon("ui://Game/" + name);
        }
        if (auto* head = ui::Find<ui::GObject>(com, "head")) {
            head->text(task_texts::Text(kAchievementKey));
        }
    }
    // A toast arriving while the transition plays only replaces the contents; the run already
    // under way hides it. Guard ties the callback to this window's life.
    if (_ShowTransition != nullptr && !_ShowTransition->isPlaying()) {
        _ShowTransition->Play(life().Guard([this] { Hide(); }));
    }
    if (!name.empty()) {
        Report(page, icon);
    }
}

// Sends the step to the games service; a type without a service id is skipped.
void TipWnd::Report(int page, TaskType icon) {
    const std::string id = ChengJiuWnd::ServiceId(icon);
    if (id.empty()) {
        return;
    }
    // These two types send a fixed 100 whatever the page; the others send the clamped page as
    // their step.
    if (icon == TaskType::COMPLETE_LV_I || icon == TaskType::COMPLETE_LV_SUPER) {
        UserSDKMgr::SetAchievement(id, 100);
    } else {
        UserSDKMgr::SetAchievementStep(id, page);
    }
}

void TipWnd::OnClick() {
    PlaySound(kButtonSound);
    TaskWnd::Instance().ShowPage(2);
}
