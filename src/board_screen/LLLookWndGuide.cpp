// The tutorial overlay of the board screen: three fixed boards with an instruction line, a skip
// button, an idle pointing finger, links drawn slowly with numbered corners and YES/NO marks, and
// a closing "PLAY NOW" button on the third board.

#include <string>
#include <vector>

#include "board_screen/LLLookWnd.h"
#include "board_screen/Yindao.h"
#include "flow/GameCtrl.h"
#include "foundation/LgeLib.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/FrameLoop.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"
#include "services/AppParam.h"

namespace {

// Seconds of quiet before the finger shows again; the idle time runs at twice real time.
constexpr float kIdleTime = 1.5f;
// The tutorial's steps while its boards are shown, and the step once it is over.
constexpr int kLastBoard = 3;
constexpr int kOver = 4;
// Turns a link may take; the forbidden link of the last board takes one more.
constexpr int kAllowedTurns = 2;
constexpr const char* kPlayNowHandler = "YinDaoDispose";

}  // namespace

void LLLookWnd::GuideLanguage() {
    SetYinDaoTitle();
    if (_YinDaoOverBtn != nullptr && _YinDaoOverBtn->visible()) {
        _YinDaoOverBtn->title(LgeLib::PlaysNow[AppParam::Lge()]);
    }
}

void LLLookWnd::SetYinDaoTitle() {
    if (_Logic == nullptr || !_Logic->isGuide || _TipDesc == nullptr) {
        return;
    }
    const std::string& lge = AppParam::Lge();
    // Past the last board while still in the tutorial: its link is drawn and PLAY NOW shows.
    if (_Logic->_Step >= kLastBoard) {
        _TipDesc->title(LgeLib::Format(LgeLib::YinDaoTip3[lge], {"[color=#ff0000]3[/color]"}));
    } else {
        _TipDesc->title(LgeLib::YinDaoTip[lge]);
    }
}

void LLLookWnd::GuideTouched() {
    if (_Logic == nullptr || !_Logic->isGuide) {
        return;
    }
    yindaotime = kIdleTime;
    Yindao::Stop();
}

void LLLookWnd::YinDaoUpdate() {
    if (_Logic == nullptr || !_Logic->isGuide) {
        return;
    }
    float dt = 0.016f;
    if (auto* timers = Tesk::Time::TimeMgr::Instance()) {
        dt = static_cast<float>(timers->Loop().deltaTime());
    }
    yindaotime -= dt;
    const bool touching = ui::GRoot::inst().touchCount() > 0;
    if (touching) {
        yindaotime = kIdleTime;
        Yindao::Stop();
    }
    yindaotime -= dt;
    if (Covered()) {
        // A window over the board (pause, help, shop): the finger waits until it is gone.
        yindaotime = kIdleTime;
        Yindao::Stop();
        return;
    }
    const int step = _Logic->_Step;
    if (yindaotime >= 0) {
        // The finger shows once the idle time is out, in a frame of its own however long the
        // loop sleeps; the idle time runs down by twice each frame's time (above).
        Tesk::Time::TimeMgr::WakeInMs(static_cast<double>(yindaotime) * 500.0 + 1.0);
    }
    if (yindaotime >= 0 || Yindao::_Touching || !_Logic->isGuide || touching || step < 1 ||
        step > kLastBoard) {
        return;
    }
    SetYinDaoTitle();
    if (_BoxComs.size() < 3 || _Boxs == nullptr) {
        return;
    }
    ui::GButton* t1 = _BoxComs[1];
    ui::GButton* t2 = _BoxComs[2];
    auto chosen = [this](const ui::GButton* t) { return t == _A || (_A != nullptr && t == _B); };
    ui::GButton* target = t1;
    if (chosen(t1)) {
        if (chosen(t2)) {
            // Both are chosen: the link is on its way and the finger stays away.
            yindaotime = 2;
            return;
        }
        target = t2;
    }
    const ui::Vec2 centre(target->x() + target->width() * 0.5f,
                          target->y() + target->height() * 0.5f);
    Yindao::OnTouch(_Boxs->LocalToRoot(centre), nullptr, true);
}

bool LLLookWnd::Covered() const {
    const ui::GComponent* root = Wnd != nullptr ? Wnd->parent() : nullptr;
    if (root == nullptr) {
        return false;
    }
    const int mine = root->GetChildIndex(Wnd);
    for (const WindowBase* w : OpenWindows()) {
        if (w != this && w->Wnd != nullptr && w->Wnd->parent() == root && w->Visible() &&
            root->GetChildIndex(w->Wnd) > mine) {
            return true;
        }
    }
    return false;
}

void LLLookWnd::GuideLink(LLLBox* a, LLLBox* b) {
    std::vector<Point*>& points = scratchPoints_;
    points.clear();
    int henNum = 0;
    int shuNum = 0;
    switch (_Logic->_Step) {
        case 1: {
            if (!CanLLL(a, b, points, false)) {
                return;
            }
            // The mark sits halfway along the straight line, taken now while the path is ours.
            const Point& c0 = *points.front();
            const Point& c2 = *points[points.size() >= 3 ? 2 : points.size() - 1];
            const int h = _HelfSingleSize;
            const ui::Vec2 mid(static_cast<float>(GetX(c0.X) + GetX(c2.X)) * 0.5f + h,
                               static_cast<float>(GetY(c0.Y) + GetY(c2.Y)) * 0.5f + h);
            Link(points, henNum, shuNum, true, 1, true);
            CanTouch(false);
            Wnd->DelayedCall(1.0f, [this, mid] {
                if (ui::GComponent* mark = AddMark(true, mid)) {
                    _YinYesNo.push_back(mark);
                }
            });
            Wnd->DelayedCall(1.5f, [this] {
                CanTouch(true);
                YinDaoDispose();
            });
            return;
        }
        case 2:
            if (!CanLLL(a, b, points, false)) {
                return;
            }
            Link(points, henNum, shuNum, true, 1, true);
            CanTouch(false);
            Wnd->DelayedCall(2.7f, [this] {
                CanTouch(true);
                YinDaoDispose();
            });
            return;
        case kLastBoard:
            // The grid search allows any number of turns: the route it finds is the forbidden
            // one the board is there to show.
            if (!CanLLL(a, b, points, true)) {
                return;
            }
            Link(points, henNum, shuNum, true, 2, false);
            _Logic->_Step = kOver;
            CanTouch(false);
            // One way forward at a time: from here on PLAY NOW is it, so SKIP goes.
            if (_SKIPBtn != nullptr) {
                _SKIPBtn->visible(false);
            }
            if (_YinDaoOverBtn == nullptr) {
                CanTouch(true);
                return;
            }
            _YinDaoOverBtn->title(LgeLib::PlaysNow[AppParam::Lge()]);
            _YinDaoOverBtn->alpha(0);
            _YinDaoOverBtn->visible(true);
            _YinDaoOverBtn->TweenFade(1, 1.0f).SetDelay(3.0f).OnComplete([this] {
                CanTouch(true);
                _YinDaoOverBtn->onClick().Add(kPlayNowHandler,
                                              [this](ui::EventContext&) { YinDaoDispose(); });
            });
            return;
        default:
            return;
    }
}

ui::GComponent* LLLookWnd::AddMark(bool isYes, ui::Vec2 at) {
    if (_Stars == nullptr) {
        return nullptr;
    }
    const char* name = isYes ? "YES" : "NO";
    auto made = ui::UIPackage::CreateObjectAs<ui::GComponent>("Game", name);
    if (!made) {
        return nullptr;
    }
    made->name(name);
    auto* mark = static_cast<ui::GComponent*>(_Stars->AddChildAt(std::move(made), 0));
    mark->SetXY(at.x, at.y);
    mark->SetScale(0.2f, 0.2f);
    mark->TweenScale({1, 1}, 0.25f).SetEase(ui::EaseType::BackOut);
    return mark;
}

ui::GComponent* LLLookWnd::YindaoQuan(int isGuide) {
    auto made = ui::UIPackage::CreateObjectAs<ui::GComponent>(PkgName(), "Quan");
    if (!made) {
        return nullptr;
    }
    made->name("Quan");
    if (ui::Controller* status = ui::GetController(made.get(), "status")) {
        status->selectedIndex(isGuide - 1);
    }
    auto* quan = made.get();
    if (_Stars == nullptr) {
        return nullptr;
    }
    _Stars->AddChild(std::move(made));
    return quan;
}

void LLLookWnd::AddYinDaoQuanOrYesNo(int isGuide, int _GuaiDianNum, ui::Vec2 pos, bool isYes) {
    // The forbidden link's marks: its allowed turns keep their numbers, and the one turn too many
    // is crossed out where it is taken, not halfway along a straight run.
    if (!isYes && _GuaiDianNum > kAllowedTurns) {
        if (ui::GComponent* mark = AddMark(false, pos)) {
            _YinYesNo.push_back(mark);
        }
        return;
    }
    ui::GComponent* q = YindaoQuan(isGuide);
    if (q == nullptr) {
        return;
    }
    if (auto* button = dynamic_cast<ui::GButton*>(q)) {
        button->title(std::to_string(_GuaiDianNum));
    }
    _YinYesNo.push_back(q);
    q->SetXY(pos.x, pos.y);
    q->SetScale(0.2f, 0.2f);
    q->TweenScale({1, 1}, 0.25f).SetEase(ui::EaseType::BackOut);
    if (isYes) {
        JumpYesNo(isYes);
    }
}

void LLLookWnd::JumpYesNo(bool isYes) {
    // The two newest corner circles; the star layer may also hold parked stars of earlier
    // levels, so the circles are taken from the tutorial's own list.
    const ui::GComponent* newest = nullptr;
    const ui::GComponent* before = nullptr;
    for (std::size_t i = _YinYesNo.size(); i-- > 0;) {
        const ui::GComponent* piece = _YinYesNo[i];
        if (piece->name() != "Quan") {
            continue;
        }
        if (newest == nullptr) {
            newest = piece;
        } else {
            before = piece;
            break;
        }
    }
    if (before == nullptr) {
        return;
    }
    const ui::Vec2 mid((newest->x() + before->x()) * 0.5f, (newest->y() + before->y()) * 0.5f);
    if (ui::GComponent* mark = AddMark(isYes, mid)) {
        _YinYesNo.push_back(mark);
    }
}

void LLLookWnd::DisposeYESNO() {
    for (std::size_t i = _YinYesNo.size(); i-- > 0;) {
        if (ui::GComponent* piece = _YinYesNo[i]) {
            piece->Dispose();
        }
    }
    _YinYesNo.clear();
}

void LLLookWnd::YinDaoDispose() {
    ResetLineNow(-1, -1);
    DisposeYESNO();
    ui::GButton* a = _A;
    // After a choice moved on, both name the same tile.
    ui::GButton* b = _B != _A ? _B : nullptr;
    _A = nullptr;
    _B = nullptr;
    ResetAB(a, b);
    Yindao::Stop();
    yindaotime = kIdleTime;
    if (_YinDaoOverBtn != nullptr) {
        _YinDaoOverBtn->onClick().Remove(kPlayNowHandler);
        ui::GTween::Kill(_YinDaoOverBtn, false);
        _YinDaoOverBtn->alpha(0);
        _YinDaoOverBtn->visible(false);
    }
    if (_SKIPBtn != nullptr) {
        _SKIPBtn->visible(true);
    }
    GameCtrl::inst().ReStart();
}
