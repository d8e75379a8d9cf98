/*
 * Shows the task lists and pays their rewards. ShowList collects the rows of the selected tab and
 * sets the list's count, and OnRender fills each item, including a status of 0 for open, 1 for
 * claimable and 2 for claimed. GetAllClaimNum and ClaimAll read that status back from the items,
 * so the list has to be filled before they are of use. A claim is recorded in TaskMgr first, then
 * its coins fly, and the list is rebuilt at the end. Closing hands control to the callback left by
 * ShowOnGameOver, if there is one.
 */
#include "windows/TaskWnd.h"

#include <algorithm>

#include "economy/MyData.h"
#include "economy/TaskMgr.h"
#include "flow/GameCtrl.h"
#include "flow/UIUtils.h"
#include "foundation/LgeLib.h"
#include "platform/engine/Log.h"
#include "platform/ui/Direction.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "windows/ChengJiuWnd.h"
#include "windows/MainWnd.h"
#include "windows/TaskTexts.h"
#include "windows/TipWnd.h"
#include "windows/WindowOpeners.h"

namespace {

// The board screen is another module's window: it is found by its name.
constexpr const char* kBoardWnd = "GameWnd";

// The window's texts that are not a task's: keys of the Language table.
constexpr const char* kTabKeys[] = {"成长任务", "每日任务", "成就"};
constexpr const char* kClaimAllKey = "全部领取";

// Reads the task id that OnRender stored on the claim button. The pointer form of any_cast gives
// null for data of another type instead of throwing, and 0 stands for "no task", which Claiming
// rejects.
int TaskIdOf(const ui::GObject* btn) {
    if (btn == nullptr) {
        return 0;
    }
    const int* id = std::any_cast<int>(&btn->data());
    return id == nullptr ? 0 : *id;
}

// The tasks advanced by playing a level: their "go" starts one from the home screen.
ui::Controller* StatusOf(const ui::GObject* object) {
    // The cast of a null object is null too, so callers may pass the result of a failed lookup.
    const auto* item = dynamic_cast<const ui::GComponent*>(object);
    return item == nullptr ? nullptr : item->FindController("status");
}

bool CountsPlay(TaskType t) {
    switch (t) {
        case TaskType::COMPLETE_LV_EVE_DAY:
        case TaskType::USE_TOOLS_EVE_DAY:
        case TaskType::COMPLETE_LV_I:
        case TaskType::COMPLETE_LV_SUPER:
        case TaskType::USE_TIP:
        case TaskType::USE_BOM:
        case TaskType::USE_REFASH:
        case TaskType::USE_PASS:
        case TaskType::COMPLETE_LV:
        case TaskType::CLEAR_BOM:
        case TaskType::CONTINUE:
            return true;
        // Types with a destination of their own in OnStart, and types not listed here, do not
        // start a level.
        default:
            return false;
    }
}

}  // namespace

TaskWnd::TaskWnd() : UIBase<TaskWnd>("TaskWnd") {}

TaskWnd::~TaskWnd() = default;

void TaskWnd::Construct() {
    _ClaimALlBtn = ui::Bind<ui::GButton>(Wnd, "dipanel.claimAllBtn", [this] { ClaimAll(); });
    _Tab = ui::GetController(Wnd, "dipanel.tab");
    for (int page = 0; page < 3; ++page) {
        auto* tab = ui::Get<ui::GButton>(Wnd, "dipanel.tab" + std::to_string(page));
        if (tab == nullptr) {
            continue;
        }
        // A tab beyond the controller's pages is left unlinked; its click then only refreshes the
        // list.
        if (_Tab != nullptr && page < _Tab->pageCount()) {
            tab->SetRelatedController(_Tab, page);
        }
        ui::OnClick(tab, [this, page] {
            // The page is selected before ShowList, which reads the selected index to choose its
            // rows.
            if (_Tab != nullptr && page < _Tab->pageCount()) {
                _Tab->selectedIndex(page);
            }
            ShowList();
        });
    }
    list = ui::Get<ui::GList>(Wnd, "dipanel.list");
    if (list != nullptr) {
        // Rows are drawn by reusing item objects, so OnRender has to set every part that can
        // differ between two tasks.
        list->SetVirtual();
        list->itemRenderer([this](int index, ui::GObject* item) { OnRender(index, item); });
    }
    InitLanguage();
    ShowList();
    chengJiu_ = std::make_unique<ChengJiuWnd>();
    chengJiu_->ChengjiuInit(Wnd);
}

void TaskWnd::InitLanguage() {
    UIBase<TaskWnd>::InitLanguage();
    if (Wnd == nullptr) {
        return;
    }
    ui::ApplyDirection(ui::Find<ui::GComponent>(Wnd, "dipanel"), task_texts::RightToLeft());
    if (auto* title = ui::Find<ui::GObject>(Wnd, "dipanel.bg.title")) {
        title->text(LgeLib::Task[AppParam::Lge()]);
    }
    for (int page = 0; page < 3; ++page) {
        if (auto* tab = ui::Find<ui::GButton>(Wnd, "dipanel.tab" + std::to_string(page))) {
            tab->title(task_texts::Text(kTabKeys[page]));
        }
    }
    if (_ClaimALlBtn != nullptr) {
        _ClaimALlBtn->title(task_texts::Text(kClaimAllKey));
    }
}

void TaskWnd::Show() {
    UIBase<TaskWnd>::Show();
    // Progress may have changed since the window was last drawn.
    ShowList();
}

void TaskWnd::ShowOnGameOver(std::function<void()> cb) {
    Show();
    // While _CB is set, OnStart starts no level, and close passes control to it.
    _CB = std::move(cb);
}

void TaskWnd::ShowPage(int num) {
    // A number outside the tabs keeps the current page and still opens the window.
    if (_Tab != nullptr && num >= 0 && num < _Tab->pageCount()) {
        _Tab->selectedIndex(num);
    }
    Show();
}

void TaskWnd::ShowList() {
    if (Wnd == nullptr) {
        return;
    }
    // Without a tab controller the window acts as page 0.
    const int page = _Tab == nullptr ? 0 : _Tab->selectedIndex();
    TaskMgr::GetDatas(page, _SelectData);
    if (page == kDailyPage) {
        // The day's claimed tasks stay on the page, ticked, after the open ones (so claiming all
        // still finds the claimable ones first) until the day turns.
        std::vector<const TaskData*> claimed;
        TaskMgr::GetClaimedToday(claimed);
        _SelectData.insert(_SelectData.end(), claimed.begin(), claimed.end());
    }
    if (list != nullptr) {
        // Comes before the claim count, which reads the status of the drawn items and not
        // _SelectData.
        list->numItems(static_cast<int>(_SelectData.size()));
    }
    const int claimable = GetAllClaimNum();
    // The ticked counter: tasks of the page done (target reached, claimed or not) of all listed.
    const auto done = std::count_if(_SelectData.begin(), _SelectData.end(), [](const TaskData* d) {
        const TaskStatus& s = TaskMgr::GetStatus(d->_ID);
        // With five rows, one claimed and another at its target but unclaimed, the label reads
        // "2/5".
        return s.Claimed() || s.Params() >= d->IntParams;
    });
    if (auto* all = ui::Find<ui::GObject>(Wnd, "dipanel.allnum")) {
        all->text(std::to_string(done) + "/" + std::to_string(_SelectData.size()));
    }
    if (_ClaimALlBtn != nullptr) {
        _ClaimALlBtn->enabled(claimable > 0);
    }
}

int TaskWnd::GetAllClaimNum() const {
    if (Wnd == nullptr || list == nullptr) {
        return 0;
    }
    int n = 0;
    // Counts item objects, not tasks: a claimable row that has no object at the moment is not
    // included.
    for (int i = 0; i < list->numChildren(); ++i) {
        ui::Controller* status = StatusOf(list->GetChildAt(i));
        n += status != nullptr && status->selectedIndex() == 1 ? 1 : 0;
    }
    return n;
}

void TaskWnd::OnRender(int index, ui::GObject* object) {
    auto* item = dynamic_cast<ui::GComponent*>(object);
    // Also protects the lookup in _SelectData, which would be out of bounds for a stale index.
    if (item == nullptr || index < 0 || index >= static_cast<int>(_SelectData.size())) {
        return;
    }
    // Clears what an earlier use of this item may have left behind, such as the "Hidden"
    // transition played by a claim.
    item->alpha(1);
    item->SetScale(1, 1);
    const bool rtl = task_texts::RightToLeft();
    ui::ApplyDirection(item, rtl);
    const TaskData& row = *_SelectData[static_cast<std::size_t>(index)];
    const TaskStatus& status = TaskMgr::GetStatus(row._ID);
    // Named after its task, so the automation interface can reach it ("list/task_3/ClaimBtn").
    item->name("task_" + std::to_string(row._ID));
    const std::string lge = AppParam::Lge();
    if (auto* title = ui::Get<ui::GObject>(item, "title")) {
        title->text(task_texts::Text(row._Name));
    }
    if (auto* desc = ui::Get<ui::GObject>(item, "desc")) {
        desc->text(LgeLib::Format(task_texts::Text(row._Desc), {std::to_string(row.IntParams)}));
    }
    if (auto* pic = ui::Find<ui::GObject>(item, "pic")) {
        // Tasks without a picture of their own share the general icon.
        pic->icon(row.achievement.empty() ? std::string("ui://Game/icon_tasks")
                                          : "ui://Game/" + row.achievement);
    }
    if (ui::Controller* hide = ui::GetController(item, "HideCoin")) {
        // Page 1 hides the coin for a task that pays nothing; its label is then not updated
        // either.
        hide->selectedIndex(row.Reward <= 0 ? 1 : 0);
    }
    if (row.Reward > 0) {
        if (auto* coin = ui::Get<ui::GObject>(item, "coinLab")) {
            coin->text("x" + std::to_string(row.Reward));
        }
    }
    if (auto* start = ui::Get<ui::GButton>(item, "StartBtn")) {
        start->data(row.bType);
        start->title(LgeLib::PlayNow[lge]);
        const TaskType type = row.bType;
        // Replaces the handler because an item is rendered many times; adding one each time would
        // start several actions on one tap.
        ui::ReplaceClick(start, [this, type] { OnStart(type); });
    }
    if (auto* claim = ui::Get<ui::GButton>(item, "ClaimBtn")) {
        // Must stay an int: TaskIdOf asks for exactly that type and takes anything else as no
        // task.
        claim->data(row._ID);
        claim->title(LgeLib::Claim[lge]);
        ui::ReplaceClick(claim, [this, claim] { OnClaim(claim); });
    }
    if (auto* bar = ui::Get<ui::GProgressBar>(item, "bar")) {
        bar->reverse(rtl);
        // A target of 0 still gives the bar a range of 1, which also keeps the clamp's upper bound
        // above its lower one. For a target of 5 and progress of 7 the bar stands at 5 and the
        // count below reads "5/5".
        bar->max(std::max(1, row.IntParams));
        bar->value(std::clamp(status.Params(), 0, std::max(1, row.IntParams)));
    }
    if (auto* count = ui::Find<ui::GObject>(item, "count")) {
        count->text(std::to_string(std::min(status.Params(), row.IntParams)) + "/" +
                    std::to_string(row.IntParams));
    }
    if (ui::Controller* state = ui::GetController(item, "status")) {
        // Claimed is tested first, since a claimed task has usually reached its target as well and
        // would otherwise look claimable again.
        state->selectedIndex(status.Claimed() ? 2 : status.Params() >= row.IntParams ? 1 : 0);
    }
}

void TaskWnd::OnClaim(ui::GButton* btn) {
    PlaySound(kButtonSound);
    Claiming(btn, [this] { ShowList(); });
}

void TaskWnd::Claiming(ui::GButton* btn, std::function<void()> completion) {
    const int id = TaskIdOf(btn);
    // Stops a tap on a button without a task, a second tap on a claimed one, and a claim on a task
    // that TaskMgr does not consider ready.
    if (id == 0 || TaskMgr::GetStatus(id).Claimed() || !TaskMgr::IsClaimable(id)) {
        return;
    }
    // Claimed at once and paid when the coins land: a second tap finds it claimed.
    const int reward = TaskMgr::Claim(id);
    // With no window to fly the coins in, the reward is added directly and committed, and
    // completion is not called.
    if (Wnd == nullptr || Wnd->isDisposed()) {
        MyData::AddTaskReward(reward);
        TaskMgr::CommitPayment();
        return;
    }
    // The claim button's parent is taken as the list item; it supplies the transition and the icon
    // below.
    auto* item = dynamic_cast<ui::GComponent*>(btn->parent());
    // Runs only after the coins have landed when there is a reward, so it is tied to the window's
    // life and checks Wnd again before touching the item.
    auto finish = life().Guard([this, item, completion = std::move(completion)] {
        if (Wnd == nullptr) {
            return;
        }
        ui::Transition* hidden = item == nullptr ? nullptr : item->FindTransition("Hidden");
        // An item without the transition still has to complete, or the list would keep showing the
        // claimed row as it was.
        if (hidden == nullptr) {
            if (completion) {
                completion();
            }
            return;
        }
        hidden->Play([completion] {
            if (completion) {
                completion();
            }
        });
    });
    // Without a reward there is no flight to wait for, but the claim itself still needs
    // committing.
    if (reward <= 0) {
        TaskMgr::CommitPayment();
        finish();
        return;
    }
    // Starts from the middle of the button: for one of 100 by 40 that is its local point (50, 20),
    // turned into global coordinates. The item's icon takes its place when there is one.
    ui::Vec2 start = btn->LocalToGlobal({btn->width() * 0.5f, btn->height() * 0.5f});
    if (auto* icon = ui::Find<ui::GObject>(item, "icon")) {
        start =
            item->LocalToGlobal(icon->xy() + ui::Vec2(icon->width() * 0.5f, icon->height() * 0.5f));
    }
    // The claim and its coins are one write, made now; the coins show when they land, even if
    // the window has gone by then.
    MyData::SetCoinUnseen(reward);
    TaskMgr::CommitPayment();
    // The flight's end releases the amount booked by SetCoinUnseen and then finishes the item;
    // both must use the same reward.
    UIUtils::ShowCoin(
        [reward, finish]() mutable {
            MyData::CoinsLanded(reward);
            finish();
        },
        Wnd->GlobalToLocal(start), Wnd);
}

void TaskWnd::ClaimAll() {
    if (Wnd == nullptr || list == nullptr) {
        return;
    }
    // With six item objects n is 4, so items 0 to 3 are examined, whether claimable or not.
    const int n = std::min(list->numChildren(), kClaimAllAtMost);
    if (n <= 0) {
        return;
    }
    PlaySound(kButtonSound);
    std::vector<ui::GButton*> claims;
    for (int i = 0; i < n; ++i) {
        auto* item = dynamic_cast<ui::GComponent*>(list->GetChildAt(i));
        ui::Controller* status = StatusOf(item);
        if (status != nullptr && status->selectedIndex() == 1) {
            // The buttons are gathered before any claim starts, because a finished claim rebuilds
            // the list and changes the statuses read here. A missing button is harmless: Claiming
            // finds no task on it.
            claims.push_back(ui::Find<ui::GButton>(item, "ClaimBtn"));
        }
    }
    if (claims.empty()) {
        return;
    }
    ui::GRoot& root = ui::GRoot::inst();
    // Blocked only after the early returns above; a return past this point would leave the whole
    // screen without touches.
    root.touchable(false);
    // The claims start 0.05 seconds apart: four of them begin at 0, 0.05, 0.10 and 0.15 seconds.
    for (std::size_t i = 0; i < claims.size(); ++i) {
        const bool last = i + 1 == claims.size();
        // The delayed call captures this, so it is guarded by the window's life, and Wnd is
        // checked again when it runs.
        auto claim = life().Guard([this, btn = claims[i]] {
            if (Wnd != nullptr) {
                Claiming(btn, [this] { ShowList(); });
            }
        });
        // Touches come back after the last claim started, even if the window went meanwhile.
        root.timers().CallLaterUnbound(static_cast<float>(i) * kClaimAllStep,
                                       [claim = std::move(claim), last]() mutable {
                                           // The guarded claim and the return of touches are
                                           // separate steps, so the second does not depend on the
                                           // window.
                                           claim();
                                           if (last) {
                                               ui::GRoot::inst().touchable(true);
                                           }
                                       });
    }
}

void TaskWnd::OnStart(TaskType type) {
    switch (type) {
        case TaskType::LOOK_ADS_EVE_DAY:
        case TaskType::CLAIM_COIN_EVE_DAY:
        case TaskType::LOOK_ADS:
            WindowOpeners::Open(WindowOpeners::kShop);
            break;
        case TaskType::SHARE_GAME_EVE_DAY:
            // The share action is optional, so it is tested before the call.
            if (WindowLinks::Get().share) {
                WindowLinks::Get().share();
            } else {
                engine::Log::Warning("TaskWnd: sharing is not part of this build yet");
            }
            break;
        default:
            // From the home screen a task of play sends the player into a level, as the play button
            // does; after a level's result the result window takes over again.
            if (CountsPlay(type) && !_CB) {
                MainWnd* home = MainWnd::Current();
                const WindowBase* board = WindowBase::OpenWindow(kBoardWnd);
                // A level starts only from a visible home screen with no visible board, so a game
                // in progress is not started over.
                if (home != nullptr && home->Visible() && (board == nullptr || !board->Visible())) {
                    GameCtrl::inst().Show();
                    home->Hide();
                }
            }
            break;
    }
    // Reached from every case, including those that went nowhere.
    Close();
}

void TaskWnd::close(ui::EventContext* context) {
    TaskMgr::CheckRed();
    UIBase<TaskWnd>::close(context);
    if (_CB) {
        // Moved out and cleared before the call, so it runs once and may open this window again
        // with a new callback without losing it. The base class has closed the window by then.
        auto cb = std::move(_CB);
        _CB = nullptr;
        cb();
    }
}

void InstallTaskWindows() {
    WindowOpeners::Set(WindowOpeners::kTasks, [] { TaskWnd::Instance().Show(); });
    // Hands the result window's continuation over to be run when the task window closes.
    WindowLinks::Get().tasksOnGameOver = [](std::function<void()> onClose) {
        TaskWnd::Instance().ShowOnGameOver(std::move(onClose));
    };
    TaskMgr::SetTipHandler([](int lv, TaskType type) { TipWnd::inst().ShowTip(lv, type); });
}
