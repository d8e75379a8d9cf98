#include <algorithm>
#include <cmath>
#include <string>

#include "board_screen/LLLookWnd.h"
#include "economy/MyData.h"
#include "economy/TaskCounter.h"
#include "economy/TaskMgr.h"
#include "flow/GameCtrl.h"
#include "flow/Narration.h"
#include "flow/PooledEffects.h"
#include "foundation/AccessOptions.h"
#include "foundation/PoolsMgr.h"
#include "foundation/SoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/ui/GTween.h"
#include "platform/ui/WindowKit.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"
#include "services/AnalyseUtils.h"
#include "windows/WindowOpeners.h"

namespace {

// The size a hinted tile keeps, with reduced motion, for as long as the hint shows.
constexpr float kStillHintScale = 0.75f;

// One use counts twice, for the tool's own task and for the one all tools share.
void CompleteTool(TaskType t) {
    TaskCounter::Complete(t, 1, false);
    TaskCounter::Complete(TaskType::USE_TOOLS_EVE_DAY, 1, false);
}

void OpenShop() {
    WindowOpeners::Open(WindowOpeners::kShop);
}

}  // namespace

void LLLookWnd::RefreshCoins() {
    SetGlobalData(MyData::ShownCoins(), 0);
}

void LLLookWnd::OnTip() {
    if (isTiping || _Logic == nullptr) {
        return;
    }
    if (!MyData::OnTip()) {
        OpenShop();
        return;
    }
    std::vector<Point*>& points = scratchPoints_;
    points.clear();
    if (!_Logic->DrawLine(points) || points.size() < 2) {
        return;
    }
    RefreshCoins();
    int henNum = 0;
    int shuNum = 0;
    Link(points, henNum, shuNum, true, 0, true);
    _TipA = FindBox(points.front()->X, points.front()->Y);
    _TipB = FindBox(points.back()->X, points.back()->Y);
    for (ui::GButton* tip : {_TipA, _TipB}) {
        if (tip != nullptr) {
            ui::GTween::Kill(tip, true);
            // A bulb in its corner marks it, whatever the colours and the motion.
            if (ui::Controller* mark = tip->GetController("tip")) {
                mark->selectedPage("1");
            }
            if (access_options::ReducedMotion()) {
                // Held smaller instead of throbbing: the pair still stands out, by its shape.
                tip->SetScale(kStillHintScale, kStillHintScale);
                continue;
            }
            tip->TweenScale({0.6f, 0.6f}, 0.25f)
                .SetEase(ui::EaseType::Linear)
                .SetRepeat(ui::kRepeatForever, true);
        }
    }
    SoundManager::PlayClip("提示", 1);
    CompleteTool(TaskType::USE_TIP);
    isTiping = true;
    AnalyseUtils::Event("USE", "提示道具USE_TIP");
    SetTipLab();
    // What the tool cost and its use, as one write.
    TaskMgr::CommitPayment();
}

void LLLookWnd::OnRefash() {
    if (_Logic == nullptr) {
        return;
    }
    if (!MyData::Refash()) {
        OpenShop();
        return;
    }
    ResetLineTip();
    SoundManager::PlayClip("刷新", 1);
    _Logic->RandomPos(false);
    RefreshCoins();
    CompleteTool(TaskType::USE_REFASH);
    AnalyseUtils::Event("USE", "刷新道具USE_REFASH");
    SetRefashLab();
    TaskMgr::CommitPayment();
}

void LLLookWnd::OnBom() {
    if (_BoxComs.empty() || _Logic == nullptr) {
        return;
    }
    if (!MyData::Bom()) {
        OpenShop();
        return;
    }
    ResetLineTip();
    SoundManager::PlayClip("炸弹", 1);
    _Logic->Bom();
    RefreshCoins();
    CompleteTool(TaskType::USE_BOM);
    AnalyseUtils::Event("USE", "炸弹道具USE_BOM");
    SetBomLab();
    TaskMgr::CommitPayment();
}

// Null entries and tiles without a button are passed over, and the list itself is not changed.
void LLLookWnd::Bom(std::vector<LLLBox*>& removeBox) {
    for (LLLBox* tile : removeBox) {
        if (tile == nullptr) {
            continue;
        }
        ui::GButton* button = FindBox(*tile);
        if (button == nullptr) {
            continue;
        }
        // The leading :: is needed because this method hides the class of the same name.
        if (auto* burst = static_cast<::Bom*>(PoolsMgr::Get(PoolType::Bom))) {
            burst->SetValue(RootPoint(*button), 80);
        }
        ResetBox(button, true);
    }
}

void LLLookWnd::OnPass() {
    if (_Logic == nullptr) {
        return;
    }
    if (!MyData::Pass()) {
        OpenShop();
        return;
    }
    SoundManager::PlayClip("终结", 1);
    _Logic->ClearBox();
    GameCtrl::inst().NextLv();
    RefreshCoins();
    CompleteTool(TaskType::USE_PASS);
    AnalyseUtils::Event("USE", "通关道具USE_PASS");
    TaskMgr::CommitPayment();
}

void LLLookWnd::OnPause() {
    PlaySound(kButtonSound);
    PauseLevel();
}

void LLLookWnd::PauseLevel() {
    // Without a pause window the clock keeps running: a stopped level with nothing on screen to
    // resume it would leave the player stuck.
    if (WindowOpeners::Open("PauseWnd") && _Logic != nullptr) {
        _Logic->Stop();
    }
}

// A stock of 3 reads "x3" on page 1; zero or less shows the price on page 0.
void LLLookWnd::ToolLabel(ui::GButton* button, ui::Controller* have, int stock) {
    if (button != nullptr) {
        button->title(stock <= 0 ? std::to_string(MyData::kToolPrice)
                                 : "x" + std::to_string(stock));
    }
    if (have != nullptr) {
        have->selectedIndex(stock <= 0 ? 0 : 1);
    }
}

void LLLookWnd::SetTipLab() {
    ToolLabel(_TipBtn, _HaveTipCtrl, MyData::Tip_Num());
}

void LLLookWnd::SetRefashLab() {
    ToolLabel(_RefashBtn, _HaveRefashCtrl, MyData::Refash_Num());
}

void LLLookWnd::SetBomLab() {
    ToolLabel(_BomBtn, _HaveBomCtrl, MyData::Bom_Num());
}

void LLLookWnd::ShowClock(int _CurTime, int _AllTime) {
    if (_Bar != nullptr) {
        // The tutorial's boards have no clock: their bar stays full rather than look run out.
        const bool budget = _AllTime > 0;
        _Bar->max(budget ? _AllTime : 100);
        // The fill moves when it moves by a design pixel: a reading changed in every frame
        // would redraw the screen, and wake a sleeping loop, in every frame for nothing seen.
        const double step =
            static_cast<double>(_AllTime) / std::max(1.0, static_cast<double>(_Bar->width()));
        if (!budget || std::floor(_CurTime / step) != std::floor(_Bar->value() / step)) {
            _Bar->value(budget ? _CurTime : 100);
        }
    }
    const bool low = _CurTime > 0 && _AllTime > 0 &&
                     static_cast<double>(_CurTime) / static_cast<double>(_AllTime) < 0.2;
    if (_BarDesc != nullptr) {
        const std::string desc = low ? std::to_string(_CurTime / 1000) + "s" : std::string();
        if (_BarDesc->text() != desc) {
            _BarDesc->text(desc);
        }
    }
}

bool LLLookWnd::UpdateBar(int _CurTime, int _AllTime) {
    ShowClock(_CurTime, _AllTime);
    if (_Logic != nullptr) {
        _Logic->SaveTime();
    }
    const bool low = _CurTime > 0 && _AllTime > 0 &&
                     static_cast<double>(_CurTime) / static_cast<double>(_AllTime) < 0.2;
    if (low) {
        if (!urgentSaid_) {
            urgentSaid_ = true;
            narration::Say(narration::Words("剩余{0}秒", {std::to_string(_CurTime / 1000)}));
        }
        if (_DJSEff != nullptr && !_DJSEff->isPlaying()) {
            // Reduced motion: the warning glows without the bar's throb.
            _DJSEff->still(access_options::ReducedMotion());
            _DJSEff->Play();
            SoundManager::PlayClip("警报", 2);
        }
    } else {
        urgentSaid_ = false;
        if (_DJSEff != nullptr && _DJSEff->isPlaying()) {
            _DJSEff->Stop(true, false);
        }
    }

    // The rules count the bomb down by the frame's length; the screen shows what they decided.
    LLLBox* tile = bom_.Tile();
    const BomCountdown::Step step = bom_.CountDown(*this);
    const bool counted =
        step.state == BomCountdown::State::Counting || step.state == BomCountdown::State::Exploded;
    if (counted && _BomData != nullptr) {
        if (step.digit >= 0) {
            _BomData->_Djs = step.digit;
            _BomData->_BomButton->title(std::to_string(step.digit));
        }
        if (_BomData->_Bar != nullptr) {
            _BomData->_Bar->max(tile->_maxtime);
            _BomData->_Bar->value(tile->_BomTime);
        }
        _BomData->ShowTimeLeft(tile->_BomTime, tile->_maxtime);
    }
    return step.state == BomCountdown::State::Exploded;
}

namespace {

// Clock ms until a reading falling from `value` leaves the step of `step` ms it is in (a
// reading at a step's top leaves it after 1 ms, as a sweep drawn by ceil does).
double ToNextStep(double value, double step, bool byCeil) {
    if (step <= 0) {
        return 1;
    }
    const double edge =
        byCeil ? (std::ceil(value / step) - 1) * step : std::floor(value / step) * step;
    return std::max(1.0, std::floor(value - edge) + (byCeil ? 0.0 : 1.0));
}

}  // namespace

double LLLookWnd::MsToClockChange(int curTime, int allTime) const {
    if (curTime <= 0) {
        return 0;
    }
    // The clock running out.
    double next = curTime;
    if (_Bar != nullptr && allTime > 0) {
        // The bar's fill moves a design pixel every allTime / width ms; under a fifth the
        // seconds show beside it and the warning starts.
        const double step = allTime / std::max(1.0, static_cast<double>(_Bar->width()));
        const double low = 0.2 * allTime;
        if (std::floor(curTime / step) != std::floor(_Bar->value() / step)) {
            return 0;
        }
        const std::string desc =
            curTime < low ? std::to_string(curTime / 1000) + "s" : std::string();
        if (_BarDesc != nullptr && _BarDesc->text() != desc) {
            return 0;
        }
        next = std::min(next, ToNextStep(curTime, step, false));
        next = std::min(next, curTime >= low ? std::floor(curTime - low) + 1
                                             : ToNextStep(curTime, 1000, false));
    }
    if (const LLLBox* tile = bom_.Tile(); tile != nullptr && tile->_maxtime > 0) {
        // Its ring drains in 200 steps; its digits count the last nine seconds; then it goes off.
        const double bomb = tile->_BomTime;
        next = std::min(next, ToNextStep(bomb, tile->_maxtime / 200.0, true));
        next = std::min(next, bomb + 1);
        if (bomb < 10000) {
            next = std::min(next, ToNextStep(bomb, 1000, false));
        }
    }
    return next;
}

void LLLookWnd::SetDestroyBom() {
    if (_BomData != nullptr && _BomData->_BomButton != nullptr) {
        if (ui::Controller* bom = _BomData->_BomButton->GetController("bomStatus")) {
            bom->selectedIndex(0);
        }
    }
    _BomData.reset();
    bom_.End();
    TaskCounter::Complete(TaskType::CLEAR_BOM, 1, false);
}
