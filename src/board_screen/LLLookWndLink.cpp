/*
 * Turns taps on tiles into links between them and plays what follows a match. A tap chooses a
 * tile; a second one with the same picture asks the logic for a path, which is drawn from reusable
 * horizontal and vertical segments with a star on each path point. The pair then leaves the board,
 * and after a short delay the stars fly to the counter and the segments go back to the idle
 * queues. Hints and the tutorial draw through the same code without stars, so segments of
 * different kinds share the on-screen lists and are told apart by their "model" page or by their
 * order.
 */
#include <algorithm>
#include <cmath>

#include "board_screen/LLLookWnd.h"
#include "flow/PooledEffects.h"
#include "foundation/AccessOptions.h"
#include "foundation/PoolsMgr.h"
#include "foundation/SoundManager.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"

namespace {

// Gives -1 for a segment without the controller, so ResetLineTip never takes such a segment for a
// hint line.
int ModelPage(ui::GComponent* segment) {
    ui::Controller* m = segment->FindController("model");
    return m != nullptr ? m->selectedIndex() : -1;
}

}  // namespace

void LLLookWnd::SelectBox(ui::EventContext& context) {
    context.StopPropagation();
    auto* sender = dynamic_cast<ui::GButton*>(context.sender());
    Choose(sender);
}

// The first tap fills _A, and tapping that tile again changes nothing. A second tile either
// completes a link or becomes the new first choice. A null sender or a button without a tile is
// ignored.
void LLLookWnd::Choose(ui::GButton* sender) {
    if (sender == nullptr || _Logic == nullptr || TileOf(sender) == nullptr) {
        return;
    }
    _Logic->TouchBox();
    if (_A == nullptr || sender == _A) {
        _A = sender;
        return;
    }
    _B = sender;
    LLLBox* a = TileOf(_A);
    LLLBox* b = TileOf(_B);
    if (LLLookLogic::SamePicture(a, b)) {
        if (_Logic->isGuide) {
            // Both tiles stay chosen and on screen until the tutorial board ends.
            GuideLink(a, b);
            return;
        }
        // The scratch list is shared with the hint and the tutorial, so it is cleared before a
        // path is written into it.
        std::vector<Point*>& points = scratchPoints_;
        points.clear();
        if (CanLLL(a, b, points, false)) {
            // Hint lines must go before the match is drawn. StarFlight later returns segments from
            // the front of the lists by count, and leftover hint lines there would be taken in
            // place of the match's own.
            ResetLineTip();
            int henNum = 0;
            int shuNum = 0;
            const int n = Link(points, henNum, shuNum, false, 0, true);
            // The shift below may redraw the board; the pair leaves first.
            ui::GButton* first = _A;
            ui::GButton* second = _B;
            _A = nullptr;
            _B = nullptr;
            ResetAB(first, second);
            EffectLine(n, henNum, shuNum);
            return;
        }
        // Heard when the pictures agree but no path joins them; two different pictures fail
        // silently.
        SoundManager::PlayClip("连错线", 1);
    }
    // The later tile stays chosen. Tapping 1 and then 2 without a match leaves both _A and _B on
    // 2, and a tap on 3 then tries 2 with 3.
    _A->selected(false);
    _A = _B;
}

// _B may keep its old tile here, since Choose sets it anew before reading it.
void LLLookWnd::Deselect() {
    if (_A != nullptr) {
        _A->selected(false);
        _A = nullptr;
    }
}

// Takes a point in the coordinates of _Boxs and compares it with tile centres. On a tie the
// earlier tile wins; the result is null when there are no tiles or all are selected.
ui::GButton* LLLookWnd::NearestBox(ui::Vec2 p) const {
    ui::GButton* best = nullptr;
    float bestDis = 9999999;
    for (ui::GButton* b : _BoxComs) {
        if (b->selected()) {
            // A selected tile is passed over, so a tap close to it finds a possible partner
            // instead of the same tile again.
            continue;
        }
        const ui::Vec2 c(b->x() + b->width() * 0.5f, b->y() + b->height() * 0.5f);
        const float dis = std::hypot(c.x - p.x, c.y - p.y);
        if (dis < bestDis) {
            bestDis = dis;
            best = b;
        }
    }
    return best;
}

void LLLookWnd::MinDisFind(ui::EventContext& context) {
    if (_Boxs == nullptr) {
        return;
    }
    const ui::Vec2 p = _Boxs->GlobalToLocal(context.inputEvent().position);
    ui::GButton* best = NearestBox(p);
    if (best == nullptr) {
        return;
    }
    // The click is made by hand for a tap that hit no particular tile. Its sender has to be set
    // because SelectBox learns the tile from it.
    ui::EventContext click(ui::EventType::Click, best, context.inputEvent());
    click.sender(best);
    best->onClick().Call(click);
    // A tile that was matched by this tap has left the board and stays unselected.
    if (std::find(_BoxComs.begin(), _BoxComs.end(), best) != _BoxComs.end()) {
        best->selected(true);
    }
}

bool LLLookWnd::CanLLL(LLLBox* _BoxA, LLLBox* _BoxB, std::vector<Point*>& points, bool isAstar) {
    return _Logic != nullptr && _Logic->CanLLL(_BoxA, _BoxB, points, isAstar);
}

// Reuses the segment idle the longest before creating one. _Lines owns the created segments while
// the lists hold plain pointers. New entries go to the back of onScreen, so its front is the
// oldest, which ResetLineNow relies on.
ui::GComponent* LLLookWnd::TakeSegment(std::deque<ui::GComponent*>& idle,
                                       std::vector<ui::GComponent*>& onScreen, const char* name,
                                       bool onlyLine, int isGuide) {
    ui::GComponent* segment = nullptr;
    if (!idle.empty()) {
        segment = idle.front();
        idle.pop_front();
    } else if (_Lines != nullptr) {
        auto made = ui::UIPackage::CreateObjectAs<ui::GComponent>(PkgName(), name);
        if (!made) {
            return nullptr;
        }
        ++createdSegments_;
        segment = static_cast<ui::GComponent*>(_Lines->AddChild(std::move(made)));
    }
    if (segment == nullptr) {
        return nullptr;
    }
    segment->visible(true);
    if (ui::Controller* m = segment->GetController("model")) {
        // Page 0 marks a hint line and is what ResetLineTip looks for. A match (onlyLine false,
        // isGuide 0) gets page 1, and the tutorial gets the page it passes, 1 or 2.
        m->selectedIndex(isGuide != 0 ? isGuide : (onlyLine ? 0 : 1));
    }
    onScreen.push_back(segment);
    return segment;
}

ui::GComponent* LLLookWnd::GetHeng(bool onlyLine, int isGuide) {
    return TakeSegment(_LastHengLine, _LineHengComs, "heng", onlyLine, isGuide);
}

ui::GComponent* LLLookWnd::GetShu(bool onlyLine, int isGuide) {
    return TakeSegment(_LastShuLine, _LineShuComs, "shu", onlyLine, isGuide);
}

// Steps in one direction share a segment, and a change of direction starts another. For the points
// (0,0), (0,1), (0,2), (1,2) it draws one vertical and one horizontal segment, sets shuNum and
// henNum to 1, and returns 4, one star per point. With _OnlyLine it returns 0, though both counts
// are still filled.
int LLLookWnd::Link(const std::vector<Point*>& points, int& henNum, int& shuNum, bool _OnlyLine,
                    int isGuide, bool isYes) {
    _SavePoint.clear();
    henNum = 0;
    shuNum = 0;
    if (points.size() < 2) {
        return 0;
    }
    const BoardGeometry g = Geometry();
    ui::GComponent* current = nullptr;
    bool currentVertical = false;
    // Corners so far, and the tutorial's steps scheduled so far.
    int k = 0;
    int a = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point& p = *points[i];
        const Point& q = *points[i + 1];
        // Steps are expected to run along one axis: equal X means vertical, and everything else is
        // drawn as horizontal.
        const bool vertical = p.X == q.X;
        bool started = false;
        bool afterCorner = false;
        if (current == nullptr || vertical != currentVertical) {
            const bool corner = current != nullptr;
            current = vertical ? GetShu(_OnlyLine, isGuide) : GetHeng(_OnlyLine, isGuide);
            if (current == nullptr) {
                continue;
            }
            if (corner) {
                ++k;
                afterCorner = true;
            }
            currentVertical = vertical;
            started = true;
            current->alpha(0);
            current->TweenFade(1, 0.2f);
            // A reused segment still has the length of its last link, so it starts again from zero
            // before steps are added.
            if (vertical) {
                current->height(0);
                ++shuNum;
            } else {
                current->width(0);
                ++henNum;
            }
            if (_Lines != nullptr) {
                _Lines->SetChildIndex(current, 0);
            }
        }
        const ui::Vec2 at = g.LinePoint(p.X, p.Y);
        const bool forward = vertical ? p.Y < q.Y : p.X < q.X;
        const float step = g.StepLength(p.X, p.Y, q.X, q.Y);
        if (isGuide == 0) {
            if (vertical) {
                current->height(current->height() + step);
            } else {
                current->width(current->width() + step);
            }
        } else {
            // The tutorial draws one step after another, half a second each; a corner gets its
            // numbered circle when the step after it begins.
            ui::GComponent* segment = current;
            segment->visible(false);
            const int cornerNum = afterCorner ? k : 0;
            // Several tweens may lengthen one segment, so each adds its change since the last
            // update instead of setting a total. The third step (a = 2) waits 1.0 s and ends at
            // 1.5 s. Naming the segment as target lets ParkSegment stop the steps still running or
            // waiting.
            ui::GTween::To(0, step, 0.5f)
                .SetTarget(segment)
                .SetEase(ui::EaseType::Linear)
                .SetDelay(static_cast<float>(a) * 0.5f)
                .OnStart([this, segment, cornerNum, isGuide, at, isYes] {
                    segment->visible(true);
                    if (cornerNum > 0) {
                        AddYinDaoQuanOrYesNo(isGuide, cornerNum, at, isYes);
                    }
                })
                .OnUpdate([segment, vertical](ui::GTweener& t) {
                    const float grow = t.deltaValue().x;
                    if (vertical) {
                        segment->height(segment->height() + grow);
                    } else {
                        segment->width(segment->width() + grow);
                    }
                });
            ++a;
        }
        _SavePoint.push_back(at);
        // Position and direction are set once, at the segment's first point. A step towards
        // smaller X or Y turns the segment by 180 degrees, as its length can only grow.
        if (started) {
            current->rotation(forward ? 0.0f : 180.0f);
            current->SetXY(at.x, at.y);
        }
    }
    if (_OnlyLine) {
        return 0;
    }
    for (const ui::Vec2& at : _SavePoint) {
        if (Star* s = GetStar()) {
            s->_Com()->SetXY(at.x, at.y);
            if (s->eff != nullptr) {
                s->eff->Replay();
            }
        }
    }
    // The last point begins no step and so is missing from _SavePoint. It gets its star here,
    // which is the extra one in the returned count.
    const Point& last = *points.back();
    if (Star* s = GetStar()) {
        const int h = _HelfSingleSize;
        s->_Com()->SetXY(static_cast<float>(GetX(last.X) + h),
                         static_cast<float>(GetY(last.Y) + h));
        if (s->eff != nullptr) {
            s->eff->Replay();
        }
    }
    return static_cast<int>(_SavePoint.size()) + 1;
}

// Returns null when the pool gives nothing or the star has no component; in the latter case the
// star goes back to the pool. Stars join _StarsComs in path order, and StarFlight takes them from
// the front.
Star* LLLookWnd::GetStar() {
    auto* star = static_cast<Star*>(PoolsMgr::Get(PoolType::Star));
    if (star == nullptr) {
        return nullptr;
    }
    star->Ensure();
    if (auto com = star->TakeCom(); com != nullptr && _Stars != nullptr) {
        _Stars->AddChild(std::move(com));
    }
    if (star->_Com() == nullptr) {
        PoolsMgr::Reset(star);
        return nullptr;
    }
    star->SetValue();
    star->Show();
    _StarsComs.push_back(star);
    return star;
}

// Either button may be null, as when a tutorial board ends with fewer than two chosen tiles. The
// burst reads the tile's place before ResetBox takes the tile away.
void LLLookWnd::ResetAB(ui::GButton* a, ui::GButton* b) {
    for (ui::GButton* button : {a, b}) {
        if (button == nullptr) {
            continue;
        }
        if (auto* burst = static_cast<BoxBom*>(PoolsMgr::Get(PoolType::BoxBom))) {
            burst->SetValue(RootPoint(*button), 60);
        }
        ResetBox(button, true);
    }
    SoundManager::PlayClip("连线星星声音", 1);
}

void LLLookWnd::EffectLine(int _StarsNum, int henNum, int shuNum) {
    if (Wnd != nullptr && _Logic != nullptr) {
        // The count before this match, taken now: by the flight the level may have changed.
        const int start = _Logic->_StarNum - _StarsNum;
        const int gen = playGen_;
        Wnd->DelayedCall(0.7f, [this, _StarsNum, henNum, shuNum, start, gen] {
            StarFlight(_StarsNum, henNum, shuNum, start, gen);
        });
    }
    if (_Logic != nullptr) {
        _Logic->OnAction();
    }
}

void LLLookWnd::StarFlight(int starsNum, int henNum, int shuNum, int startNum, int gen) {
    // The landing callbacks share this counter, so the number follows the order of landing, not
    // the order of the path.
    auto num = std::make_shared<int>(startNum);
    const float rootWidth = ui::GRoot::inst().width() - 150;
    const std::size_t n =
        std::min(_StarsComs.size(), static_cast<std::size_t>(std::max(starsNum, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        Star* star = _StarsComs[i];
        ui::GComponent* com = star->_Com();
        if (com == nullptr) {
            PoolsMgr::Reset(star);
            continue;
        }
        const ui::Vec2 d(_StarPos.x - com->x(), _StarPos.y - com->y());
        const float dis = std::hypot(d.x, d.y);
        // Flight time grows with distance within 0.2 to 1 second. With rootWidth 600, a distance
        // of 300 takes 0.375 s, and 900 would give 1.125 s but is held to 1.
        const float duration = std::clamp(dis / rootWidth * 0.75f, 0.2f, 1.0f);
        const float yaw = d.x > 0 ? 90.0f : (d.x < 0 ? -90.0f : 0.0f);
        const bool still = access_options::ReducedMotion();
        if (still) {
            // The star jumps to the counter and lands when its flight would have.
            com->SetXY(_StarPos.x, _StarPos.y);
        } else {
            com->TweenRotate(yaw, 0.2f).SetEase(ui::EaseType::Linear);
        }
        com->TweenMove(_StarPos, duration)
            .SetEase(ui::EaseType::BackIn)
            .OnComplete([this, star, num, gen, still] {
                PoolsMgr::Reset(star);
                *num += 1;
                // A star landing after playGen_ has changed still returns to the pool but leaves
                // the counter's text alone.
                if (_StarBtn != nullptr && gen == playGen_) {
                    _StarBtn->title(std::to_string(*num));
                }
                if (_StarIcon != nullptr && !still) {
                    // The running pulse is finished first, so stars landing close together do not
                    // start the next one from a half-grown icon.
                    ui::GTween::Kill(_StarIcon, true);
                    _StarIcon->TweenScale({1.2f, 1.2f}, 0.15f)
                        .SetEase(ui::EaseType::Linear)
                        .SetRepeat(1, true);
                }
                if (StarCollent::inst != nullptr) {
                    StarCollent::inst->Play();
                }
            });
    }
    // Two quick matches can both have stars waiting. If the first made 4 and the second 3, the
    // first flight removes its 4 and leaves the 3 at the front for the second.
    _StarsComs.erase(_StarsComs.begin(), _StarsComs.begin() + static_cast<std::ptrdiff_t>(n));
    ResetLineNow(henNum, shuNum);
}

// The tweens are stopped without being completed, and the segment stays a child of _Lines. Its
// length and page are left as they are, since Link and TakeSegment set them on reuse.
void LLLookWnd::ParkSegment(ui::GComponent* segment) {
    ui::GTween::Kill(segment, false);
    segment->SetXY(kParked, kParked);
    segment->rotation(0);
}

void LLLookWnd::ResetLineTip() {
    for (ui::GButton** tip : {&_TipA, &_TipB}) {
        if (*tip != nullptr) {
            // The throb repeats forever and may be stopped at any size, so the scale is then put
            // back to 1 outright.
            ui::GTween::Kill(*tip, true);
            (*tip)->SetScale(1, 1);
            if (ui::Controller* mark = (*tip)->GetController("tip")) {
                mark->selectedPage("0");
            }
            *tip = nullptr;
        }
    }
    // Hint lines are picked by page because they share the lists with other links. Going backwards
    // keeps the indexes still to be visited valid after an erase.
    for (std::size_t i = _LineHengComs.size(); i-- > 0;) {
        if (ModelPage(_LineHengComs[i]) == 0) {
            ParkSegment(_LineHengComs[i]);
            _LastHengLine.push_back(_LineHengComs[i]);
            _LineHengComs.erase(_LineHengComs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::size_t i = _LineShuComs.size(); i-- > 0;) {
        if (ModelPage(_LineShuComs[i]) == 0) {
            ParkSegment(_LineShuComs[i]);
            _LastShuLine.push_back(_LineShuComs[i]);
            _LineShuComs.erase(_LineShuComs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    isTiping = false;
}

// Parks the oldest segments of each list, up to the given counts; a negative count takes the whole
// list, as at the end of a tutorial board. With 3 on screen and a count of 2, the newest stays.
void LLLookWnd::ResetLineNow(int henNum, int shuNum) {
    auto take = [this](std::vector<ui::GComponent*>& list, std::deque<ui::GComponent*>& idle,
                       int count) {
        const std::size_t n =
            count < 0 ? list.size() : std::min(list.size(), static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < n; ++i) {
            ParkSegment(list[i]);
            idle.push_back(list[i]);
        }
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
    };
    take(_LineHengComs, _LastHengLine, henNum);
    take(_LineShuComs, _LastShuLine, shuNum);
}

// This switches touch for the whole UI root, not just the board, so whoever turns it off must make
// sure it is turned on again, as GuideLink does in its delayed calls.
void LLLookWnd::CanTouch(bool isCan) {
    ui::GRoot::inst().touchable(isCan);
}
