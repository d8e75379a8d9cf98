/*
 * Runs the revive offer as a one-second countdown that ends in a single callback. Show stores the
 * callback, Update counts down and closes at the end, and OnBuy closes early after a paid video.
 * Either way _Close reports isOverUI, which starts true and is cleared only by a successful
 * revive.
 */
#include "windows/ContinueWnd.h"

#include <string>
#include <utility>

#include "economy/TaskCounter.h"
#include "economy/TaskMgr.h"
#include "foundation/LgeLib.h"
#include "foundation/SoundManager.h"
#include "foundation/TimeEvent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/WindowKit.h"
#include "services/AnalyseUtils.h"
#include "services/AppParam.h"
#include "services/TeskUtilsAds.h"
#include "windows/WindowOpeners.h"

namespace {

constexpr int kTickMs = 1000;

}  // namespace

ContinueWnd::ContinueWnd() : UIBase<ContinueWnd>("ContinueWnd") {}

ContinueWnd::~ContinueWnd() = default;

void ContinueWnd::Construct() {
    sumTime = kCountdownMs;
    isOverUI = true;
    continueBtn = ui::Bind<ui::GButton>(Wnd, "continueBtn", [this] { OnBuy(); });
    _TimeEvent = AddUpdateTimer(kTickMs);
    timeLabel = ui::Get<ui::GTextField>(Wnd, "lastTime");
    // Shows the first number at once instead of after a second: 10000 becomes 9000, so the label
    // starts at 9.
    Update(0, 0);
}

void ContinueWnd::Show(bool isBom, int time, std::function<void(bool)> b) {
    cb = std::move(b);
    WindowBase::Show();
    if (Wnd == nullptr) {
        return;
    }
    const std::string lge = AppParam::Lge();
    if (isBom) {
        if (auto* tip = ui::Get<ui::GTextField>(Wnd, "tipLab")) {
            tip->text(LgeLib::AddBomTime[lge]);
        }
    } else if (auto* desc = ui::Get<ui::GTextField>(Wnd, "descLab")) {
        // The text names half the level's budget in seconds: 300000 ms gives 150.
        desc->text(LgeLib::Format(LgeLib::AddTime[lge], {std::to_string(time / 2000)}));
    }
    if (ui::Controller* model = ui::GetController(Wnd, "model")) {
        model->selectedIndex(isBom ? 1 : 0);
    }
    if (isBom) {
        if (auto* group = ui::Get<ui::GGroup>(Wnd, "groupTime")) {
            group->SetXY(group->x(), group->y() + kBomShift);
        }
    }
}

void ContinueWnd::Update(int /*t1*/, float /*t2*/) {
    // The offer waits while the player is in the shop or watching a video.
    const auto& shopOpen = WindowLinks::Get().shopOpen;
    if ((shopOpen && shopOpen()) || TeskUtilsAds::IsShowingAd() || closed_) {
        return;
    }
    sumTime -= kTickMs;
    const int s = sumTime / 1000;
    // At 0 the label still shows 0; the next tick makes -1000, so s is -1 and the window closes.
    // Testing for s == 0 would cost the player that last second.
    if (s < 0) {
        Close();
        return;
    }
    if (timeLabel != nullptr) {
        timeLabel->text(std::to_string(s));
    }
    SoundManager::PlayClip("失败倒计时", 1);
    if (continueBtn != nullptr) {
        // Checked on every counted tick, since a video may become ready or run out during the
        // countdown.
        continueBtn->enabled(TeskUtilsAds::CanLookVideo());
    }
}

void ContinueWnd::OnBuy() {
    // The callback may outlive the window, so it holds a weak reference to its life. That is
    // tested before closed_, which would otherwise be read from a destroyed object.
    TeskUtilsAds::OnShowVideo([this, life = std::weak_ptr<void>(life())](bool ok) {
        // A video that pays after the offer closed comes too late: the level is lost already.
        if (!ok || life.expired() || closed_) {
            return;
        }
        ui::GRoot::inst().StopSounds();
        // Must precede Close, because _Close passes this value to the caller.
        isOverUI = false;
        Close();
        TaskCounter::Complete(TaskType::CONTINUE, 1, false);
        AnalyseUtils::Event("USE", std::string("复活看视频") + TaskTypeName(TaskType::CONTINUE));
        // The revived clock and the revive's count, as one write.
        TaskMgr::CommitPayment();
    });
}

void ContinueWnd::close(ui::EventContext* context) {
    if (closed_) {
        return;
    }
    // Set first, so a nested close returns at once and Update stops counting.
    closed_ = true;
    WindowBase::close(context);
    _Close();
}

void ContinueWnd::_Close() {
    if (_TimeEvent) {
        _TimeEvent->Destroy();
        _TimeEvent.reset();
    }
    if (cb) {
        // The callback is moved out and cleared before it runs, so a second _Close during the call
        // finds none and the caller hears once.
        auto done = std::move(cb);
        cb = nullptr;
        done(isOverUI);
    }
}
