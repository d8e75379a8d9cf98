#include "LevelRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/ProcessState.h"
#include "economy/MyData.h"
#include "economy/TaskCounter.h"
#include "economy/TaskMgr.h"
#include "flow/ImgMgr.h"
#include "flow/LLLookCtrl.h"
#include "flow/ThemeProgress.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "puzzle/BomCountdown.h"
#include "puzzle/ILLLookWnd.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookAction.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/LLLookModel.h"
#include "puzzle/LevelPorts.h"
#include "windows/GameOverWnd.h"

namespace lab {

namespace {

constexpr int kStepMs = 16;
// A level play that has not ended after this much game time is abandoned as lost.
constexpr double kGiveUpSeconds = 1800;
// A bot that sees no move looks this long before it reaches for a tool.
constexpr double kStuckLookSeconds = 5;

// The board screen without drawing: what the real screen steps besides drawing, the bomb
// countdown and the stuck check after each move. The level logic gives tiles back to the pool
// and clears the countdowns a reshuffle's redraw ends.
class LabBoard : public ILLLookWnd {
  public:
    void BeginGame() override {}
    bool UpdateBar(int, int) override {
        if (logic_ != nullptr) {
            logic_->SaveTime();
        }
        return bom_.CountDown(*this).state == BomCountdown::State::Exploded;
    }
    void RestartDraw(std::vector<LLLBox*>& box, LLLookLogic& logic, int, int) override {
        logic_ = &logic;
        // A countdown whose tile is drawn again was cleared by this redraw (a reshuffle).
        if (bom_.Active() && std::find(box.begin(), box.end(), bom_.Tile()) != box.end()) {
            ++bombsDefusedByRedraw;
        }
        onScreen_ = box;
        bom_ = BomCountdown::Of(onScreen_);
    }
    void MoveXY(bool) override {
        // The check also runs on the emptied board, which it leaves alone.
        const bool tilesLeft = logic_ != nullptr && !logic_->_Box.empty();
        if (logic_ != nullptr && logic_->CanAutoRandomPos() && tilesLeft) {
            ++forcedReshuffles;
        }
    }
    void YinDaoUpdate() override {}
    void Bom(std::vector<LLLBox*>& removeBox) override {
        for (LLLBox* b : removeBox) {
            TakeOff(b);
        }
    }
    void SetDestroyBom() override {
        bom_.End();
        TaskCounter::Complete(TaskType::CLEAR_BOM, 1, false);
    }
    void ShowLevelUp() override {}
    float WndX() const override { return 0; }
    float WndY() const override { return 0; }

    // A tile leaves the screen; the level logic has given it back to the pool.
    void TakeOff(LLLBox* b) {
        onScreen_.erase(std::remove(onScreen_.begin(), onScreen_.end(), b), onScreen_.end());
    }
    void Forget() {
        onScreen_.clear();
        bom_ = {};
        logic_ = nullptr;
        forcedReshuffles = 0;
        bombsDefusedByRedraw = 0;
    }

    int forcedReshuffles = 0;
    // Armed bomb tiles whose countdown a redraw (a reshuffle) cleared.
    int bombsDefusedByRedraw = 0;

  private:
    LLLookLogic* logic_ = nullptr;
    std::vector<LLLBox*> onScreen_;
    BomCountdown bom_;
};

// The windows and services of a level play as the bot answers them.
class LabPorts : public IContinueWnd, public IGameOverWnd, public IDelayedCalls {
  public:
    void Show(bool isBom, int, std::function<void(bool)> cb) override {
        const bool revive =
            result->revives < bot->maxRevives && dice->Uniform() < bot->reviveChance;
        if (isBom) {
            ++result->bombExplosions;
        }
        if (revive) {
            ++result->revives;
            TaskCounter::Complete(TaskType::CONTINUE, 1, false);
            ++result->videos;
        }
        cb(!revive);
    }
    void Won(int, int) override {}
    void Show(bool isWin, int starNum, int time) override {
        ended = true;
        result->won = isWin;
        result->stars = isWin ? starNum : 0;
        result->secondsLeft = isWin ? time : 0;
        const int plain =
            isWin ? GameOverWnd::StarCoins(starNum) + GameOverWnd::TimeCoins(time) : 1;
        result->coins = plain;
        if (dice->Uniform() < bot->doubleChance) {
            result->doubledByVideo = true;
            result->coins = std::clamp(2 * plain, GameOverWnd::kDoubleMinimum, 1'000'000'000);
            ++result->videos;
        }
    }
    // The celebration's waits do not change the result; they run at once.
    void DelayedCall(float, std::function<void()> act) override { act(); }

    const BotProfile* bot = nullptr;
    BotDice* dice = nullptr;
    LevelResult* result = nullptr;
    bool ended = false;
};

struct Pair {
    LLLBox* a = nullptr;
    LLLBox* b = nullptr;
};

LLLBox* TileAt(const std::vector<LLLBox*>& box, const Point* p) {
    for (LLLBox* b : box) {
        if (b->X == p->X && b->Y == p->Y) {
            return b;
        }
    }
    return nullptr;
}

// Every linkable pair of equal pictures, by the game's own corner search.
void LinkablePairs(LLLookLogic& logic, std::vector<Pair>& out, std::vector<Point*>& points) {
    out.clear();
    logic._FindBox.assign(logic._Box.begin(), logic._Box.end());
    logic._AStar.PrepareBoard(logic._FindBox, logic._MaxWidth, logic._MaxHeight);
    const std::size_t n = logic._Box.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            LLLBox* a = logic._Box[i];
            LLLBox* b = logic._Box[j];
            if (a->_ImgIndex == b->_ImgIndex && logic._AStar.FindPreparedPath(a, b, points)) {
                out.push_back({a, b});
            }
        }
    }
}

int Distance(const LLLBox* a, int x, int y) {
    return std::abs(a->X - x) + std::abs(a->Y - y);
}

struct Session {
    Session() { level.SetPorts(MakePorts()); }
    LevelPorts MakePorts() {
        LevelPorts p;
        p.continueWnd = &ports;
        p.gameOverWnd = &ports;
        p.delayed = &ports;
        p.progress = &progress;
        return p;
    }
    LabBoard board;
    LabPorts ports;
    ThemeProgress progress;
    LLLookLogic level;
    std::vector<Pair> pairs;
    std::vector<Point*> points;
};

// The level play of the process. It holds tiles lent by the pool, so it goes before the game
// state is reset and is made again after.
std::unique_ptr<Session>& SessionSlot() {
    static std::unique_ptr<Session> session;
    return session;
}

Session& TheSession() {
    std::unique_ptr<Session>& slot = SessionSlot();
    if (!slot) {
        slot = std::make_unique<Session>();
    }
    return *slot;
}

}  // namespace

std::string ShiftName(int lv) {
    static const LLLookAction actions;
    const std::vector<LLLKAction>& row =
        actions._Actions[static_cast<std::size_t>(LLLookAction::RowOf(lv))];
    auto one = [](LLLKAction a) -> std::string {
        switch (a) {
            case LLLKAction::DOWN:
                return "down";
            case LLLKAction::UP:
                return "up";
            case LLLKAction::LEFT:
                return "left";
            case LLLKAction::RIGHT:
                return "right";
            default:
                return "none";
        }
    };
    if (row.size() == 1) {
        return one(row.front());
    }
    if (row.size() == 2) {
        return one(row[0]) + "-" + one(row[1]);
    }
    std::string cycle = "cycle-";
    for (LLLKAction a : row) {
        cycle += one(a).front();
    }
    return cycle;
}

LabWorld::LabWorld(const std::string& assets) {
    engine::Resources::SetRoots({assets});
    Reset(0);
}

LabWorld::~LabWorld() {
    SessionSlot().reset();
    ResetProcessState();
}

void LabWorld::Reset(int coins) {
    SessionSlot().reset();
    ResetProcessState();
    engine::PlatformStore::OpenInMemory();
    PlayerPrefsMgr::ResetStatics();
    PlayerPrefsMgr::SetInt(Keys::IsGuide, 1);
    ImgMgr::Open();
    MyData::Load();
    if (coins > 0) {
        MyData::SetCoin(coins);
    }
}

LevelResult PlayLevel(const BotProfile& bot, int lv, std::uint32_t seed) {
    Session& s = TheSession();
    LevelResult r;
    r.level = lv;
    r.seed = seed;
    r.shift = ShiftName(lv);
    BotDice dice(seed ^ 0xB07B07u);
    s.ports.bot = &bot;
    s.ports.dice = &dice;
    s.ports.result = &r;
    s.ports.ended = false;
    s.board.forcedReshuffles = 0;
    s.board.bombsDefusedByRedraw = 0;

    LLLookLogic& logic = s.level;
    r.bombLevel = logic._Action.isBomModel(lv);
    ImgMgr::_MaxLv = lv;
    logic.ClearBox();
    engine::Random::Shared().Seed(seed);
    std::array<LLLookModel, 3> models = LLLookModel::Presets();
    LLLookModel& model = models[static_cast<std::size_t>(LLLookCtrl::PresetIndex(lv))];
    logic.Init(model, &s.board, lv, false, false);
    r.width = logic._MaxWidth;
    r.height = logic._MaxHeight;
    r.budgetSeconds = logic._AllTime / 1000;
    r.dealAttempts = logic.shuffleAttempts;

    double clockSeconds = 0;
    // Runs the level clock for the bot's search; false when the level play ended meanwhile.
    auto wait = [&](double seconds) {
        clockSeconds += seconds;
        if (logic._Status != LLKStatus::Start) {
            return !s.ports.ended;
        }
        for (double t = 0; t < seconds; t += kStepMs / 1000.0) {
            logic.Update(kStepMs);
            if (s.ports.ended) {
                return false;
            }
        }
        return true;
    };

    int lastX = 0;
    int lastY = 0;
    while (!s.ports.ended && clockSeconds < kGiveUpSeconds) {
        LinkablePairs(logic, s.pairs, s.points);
        if (s.pairs.empty()) {
            // Only the bomb tool leaves a board unchecked: the game checks after every link.
            if (!wait(kStuckLookSeconds)) {
                break;
            }
            if (bot.reshuffleWhenStuck && MyData::Refash()) {
                ++r.reshuffleTools;
                TaskMgr::CompleteTool(TaskType::USE_REFASH);
                logic.RandomPos(false);
            } else {
                ++r.stuckWithoutMove;
                // Nothing to do but watch the clock run out.
                while (clockSeconds < kGiveUpSeconds && wait(1.0)) {
                }
            }
            continue;
        }
        const double crowd = 1.0 + 1.0 / static_cast<double>(s.pairs.size());
        double search = dice.LogNormal(bot.pairMedian, bot.pairSpread) * crowd;
        Pair pick;
        const bool lowTime = bot.bombBelowShare > 0 && logic._Status == LLKStatus::Start &&
                             logic._CurTime < bot.bombBelowShare * logic._AllTime &&
                             logic._Box.size() >= 10;
        if (lowTime && MyData::Bom()) {
            ++r.bombTools;
            TaskMgr::CompleteTool(TaskType::USE_BOM);
            if (!wait(1.0)) {
                break;
            }
            logic.Bom();
            if (logic._Box.empty()) {
                logic.Update(kStepMs);
            }
            continue;
        }
        if (bot.hintAfter > 0 && search > bot.hintAfter && MyData::OnTip()) {
            ++r.hints;
            TaskMgr::CompleteTool(TaskType::USE_TIP);
            search = bot.hintAfter + 1.0;
            logic.DrawLine(s.points);
            pick = {TileAt(logic._Box, s.points.front()), TileAt(logic._Box, s.points.back())};
        } else if (bot.order == SearchOrder::Hint) {
            logic.DrawLine(s.points);
            pick = {TileAt(logic._Box, s.points.front()), TileAt(logic._Box, s.points.back())};
        } else if (bot.order == SearchOrder::Random) {
            pick = s.pairs[static_cast<std::size_t>(dice.Below(static_cast<int>(s.pairs.size())))];
        } else {
            pick = s.pairs.front();
            int best = 1 << 30;
            for (const Pair& p : s.pairs) {
                const int d = std::min(Distance(p.a, lastX, lastY), Distance(p.b, lastX, lastY));
                if (d < best) {
                    best = d;
                    pick = p;
                }
            }
        }
        if (bot.wrongPickRate > 0 && dice.Uniform() < bot.wrongPickRate) {
            ++r.wrongPicks;
            search += bot.wrongPickSeconds;
        }
        if (!wait(search)) {
            break;
        }
        if (pick.a == nullptr || pick.b == nullptr) {
            break;
        }
        // Read before the link: the linked tiles go back to the pool.
        lastX = pick.b->X;
        lastY = pick.b->Y;
        logic.TouchBox();
        if (!logic.CanLLL(pick.a, pick.b, s.points, false)) {
            engine::Log::Error("lab: a pair the search found did not link");
            break;
        }
        ++r.links;
        s.board.TakeOff(pick.a);
        s.board.TakeOff(pick.b);
        logic.OnAction();
        if (logic._Box.empty()) {
            logic.Update(kStepMs);
        }
    }
    if (!s.ports.ended) {
        // Abandoned: the board goes as a lost level would leave it.
        logic.SaveBox(true);
        r.won = false;
        r.coins = 0;
    }
    r.forcedReshuffles = s.board.forcedReshuffles;
    r.bombsDefusedByReshuffle = s.board.bombsDefusedByRedraw;
    r.playSeconds = clockSeconds;
    // The screen lets go of the last board; the logic gives its tiles back at the next deal.
    s.board.Forget();
    return r;
}

}  // namespace lab
