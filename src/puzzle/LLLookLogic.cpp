#include "puzzle/LLLookLogic.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "foundation/AccessOptions.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/PoolsMgr.h"
#include "foundation/Serialization.h"
#include "foundation/StoredKeys.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "puzzle/ILLLookWnd.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookModel.h"
#include "puzzle/PoolExt.h"

namespace {

// The largest board holds 84 tiles.
constexpr std::size_t kReservedTiles = 84;

}  // namespace

LLLookLogic::LLLookLogic() {
    _Box.reserve(kReservedTiles);
    _FindBox.reserve(kReservedTiles);
    nextSame_.reserve(kReservedTiles);
    pictureSlots_.reserve(2 * kReservedTiles);
}

void LLLookLogic::FillFindBox() {
    _FindBox.clear();
    for (LLLBox* box : _Box) {
        _FindBox.push_back(box);
    }
}

bool LLLookLogic::GetLinePoint(const LLLBox* boxA, const LLLBox* boxB, std::vector<Point*>& points,
                               bool isAstar) {
    FillFindBox();
    return _AStar.FindPath(_FindBox, boxA, boxB, _MaxWidth, _MaxHeight, points, isAstar);
}

void LLLookLogic::LinkSamePictures() {
    const std::size_t count = _Box.size();
    std::size_t slots = 64;
    while (slots < 2 * count) {
        slots *= 2;
    }
    pictureSlots_.assign(slots, {0, -1});
    nextSame_.assign(count, -1);
    // Walking the list backwards, each slot holds the earliest tile seen so far of its picture.
    for (std::size_t i = count; i-- > 0;) {
        const int picture = _Box[i]->_ImgIndex;
        std::size_t slot = (static_cast<std::uint32_t>(picture) * 2654435761u) & (slots - 1);
        while (pictureSlots_[slot].second != -1 && pictureSlots_[slot].first != picture) {
            slot = (slot + 1) & (slots - 1);
        }
        nextSame_[i] = pictureSlots_[slot].second;
        pictureSlots_[slot] = {picture, static_cast<int>(i)};
    }
}

bool LLLookLogic::DrawLine(std::vector<Point*>& points) {
    points.clear();
    const std::size_t count = _Box.size();
    if (count < 2) {
        return false;
    }
    // Every pair searches the same board, so the grid is laid out once and each search only
    // frees its two ends; the result is the one GetLinePoint gives for that pair.
    FillFindBox();
    _AStar.PrepareBoard(_FindBox, _MaxWidth, _MaxHeight);
    // Pairs are tried as a double loop over the list would meet them: by the earlier tile,
    // then by the later one.
    LinkSamePictures();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        for (int j = nextSame_[i]; j != -1; j = nextSame_[static_cast<std::size_t>(j)]) {
            if (_AStar.FindPreparedPath(_Box[i], _Box[static_cast<std::size_t>(j)], points)) {
                return true;
            }
        }
    }
    points.clear();
    return false;
}

bool LLLookLogic::SamePicture(const LLLBox* boxA, const LLLBox* boxB) {
    return boxA != nullptr && boxB != nullptr && boxA->_ImgIndex == boxB->_ImgIndex;
}

bool LLLookLogic::CanAutoRandomPos() {
    if (DrawLine(stuckPoints_)) {
        return false;
    }
    RandomPos(false);
    return true;
}

namespace {

constexpr int kBomTileTime = 100000;

void AppendInt(std::string& out, int v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace

// The six members of a saved tile, in their stored order.
void WriteJson(JsonWriter& w, const LLLBox* b) {
    w.BeginObject();
    w.Member("_BigImgIndex", b->_BigImgIndex);
    w.Member("_ImgIndex", b->_ImgIndex);
    w.Member("X", b->X);
    w.Member("Y", b->Y);
    w.Member("_BomTime", b->_BomTime);
    w.Member("_maxtime", b->_maxtime);
    w.EndObject();
}

void from_json(const Json& j, LLLookLogic::SavedTile& t) {
    if (!j.is_object()) {
        throw JsonFormatError("a tile is not an object");
    }
    t.bigImg = JsonField::Int(j, "_BigImgIndex");
    t.img = JsonField::Int(j, "_ImgIndex");
    t.x = JsonField::Int(j, "X");
    t.y = JsonField::Int(j, "Y");
    t.bomTime = JsonField::Int(j, "_BomTime");
    t.maxTime = JsonField::Int(j, "_maxtime");
}

std::string LLLookLogic::BoxJson(const std::vector<LLLBox*>& box) {
    // This runs after every move, so it writes the list wrapper's text directly; a test holds it
    // to the wrapper's output byte for byte.
    std::string out;
    out.reserve(13 + box.size() * 80);
    out += "{\"target\":[";
    bool first = true;
    for (const LLLBox* b : box) {
        out += first ? "{\"_BigImgIndex\":" : ",{\"_BigImgIndex\":";
        first = false;
        AppendInt(out, b->_BigImgIndex);
        out += ",\"_ImgIndex\":";
        AppendInt(out, b->_ImgIndex);
        out += ",\"X\":";
        AppendInt(out, b->X);
        out += ",\"Y\":";
        AppendInt(out, b->Y);
        out += ",\"_BomTime\":";
        AppendInt(out, b->_BomTime);
        out += ",\"_maxtime\":";
        AppendInt(out, b->_maxtime);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string LLLookLogic::BoxJsonByWrapper(const std::vector<LLLBox*>& box) {
    return Serialization<LLLBox*>(box).ToJson();
}

void LLLookLogic::Init(LLLookModel& _Model, ILLLookWnd* wnd, int Lv, bool restar, bool guide) {
    _Status = LLKStatus::None;
    _StarNum = 0;
    isGuide = guide;
    _Lv = Lv;
    _ModelID = _Model._ModelID;
    _MaxWidth = _Model._MaxWidth;
    _MaxHeight = _Model._MaxHeight;
    _AllTime = _CurTime = _Model.GetTime();
    calmClock = access_options::Clock() != access_options::ClockPace::Normal;
    clockCarry_ = 0;

    std::vector<LLLBox*> candidate;
    if (isGuide) {
        candidate = _GuideMgr.GetGuilde(true, _Step);
        if (_Step >= 4) {
            isGuide = false;
            CountLevel();
        }
    } else {
        if (auto loaded = LoadBox()) {
            candidate = std::move(*loaded);
        }
        CountLevel();
    }

    std::vector<LLLBox*> previous = std::move(_Box);
    _Box.clear();
    const bool resume = !candidate.empty() && (!restar || isGuide);
    if (resume) {
        _BigImg = candidate.front()->_BigImgIndex;
        _AllTime = PlayerPrefsMgr::GetInt(Keys::BoxMaxTime);
        _CurTime = PlayerPrefsMgr::GetInt(Keys::BoxCurTime);
        calmClock = calmClock || PlayerPrefsMgr::GetInt(Keys::BoxCalm) == 1;
        _StarNum = PlayerPrefsMgr::GetInt(Keys::StarNum);
        _BgID = PlayerPrefsMgr::GetInt(Keys::BgID);
        _Box = std::move(candidate);
    } else {
        retired_.insert(retired_.end(), candidate.begin(), candidate.end());
        _Box = RandomCreate(restar);
    }
    _Wnd = wnd;
    RandomPos(resume);
    // The screen has redrawn; tiles of the board it replaced can go back to the pool now.
    previous.insert(previous.end(), retired_.begin(), retired_.end());
    retired_.clear();
    ReleaseTiles(previous);

    if (_Wnd != nullptr) {
        _Wnd->BeginGame();
        _Wnd->UpdateBar(_CurTime, _AllTime);
    }
    if (ports_.analytics != nullptr) {
        ports_.analytics->StartLevel(_Lv);
    }
}

void LLLookLogic::CountLevel() const {
    if (ports_.progress != nullptr) {
        ports_.progress->CompleteLv(ports_.progress->MaxLv());
    }
}

void LLLookLogic::ReleaseTiles(std::vector<LLLBox*>& tiles) {
    for (LLLBox* t : tiles) {
        if (t != nullptr && std::find(_Box.begin(), _Box.end(), t) == _Box.end()) {
            PoolsMgr::Reset(t);
        }
    }
    tiles.clear();
}

std::vector<LLLBox*> LLLookLogic::RandomCreate(bool restar) {
    if (!restar) {
        _BigImg = ports_.progress != nullptr ? ports_.progress->DrawTheme() : 0;
        const int r = engine::Random::Range(0, 5);
        _BgID = r == 4 ? engine::Random::Range(2, 6) : r % 2;
        PlayerPrefsMgr::SetInt(Keys::BgID, _BgID);
    }
    // Odd running counts go to the front, even ones to the back: odd k from the largest down,
    // then even k from 0 up.
    const int w = _MaxWidth;
    const int h = _MaxHeight;
    const int total = w * h;
    std::vector<LLLBox*> list(static_cast<std::size_t>(total), nullptr);
    const int odd = total / 2;
    for (int x = 1; x <= w; ++x) {
        for (int y = 1; y <= h; ++y) {
            const int k = (x - 1) * h + (y - 1);
            LLLBox* box = PoolExt::GetLLLBox(_BigImg, k / _SameImgNum, x, y);
            const int at = (k % 2 == 1) ? odd - 1 - k / 2 : odd + k / 2;
            list[static_cast<std::size_t>(at)] = box;
        }
    }
    return list;
}

std::uint64_t LLLookLogic::ShuffleSalt(int lv, int msTime) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lv)) << 32) |
           static_cast<std::uint32_t>(msTime);
}

void LLLookLogic::RandomPos(bool isJumpRandom) {
    if (!isJumpRandom && !isGuide) {
        // Salted with the game time and the level, but decided by the shared generator's seed:
        // the seed a script or a replay sets deals the board and places the bomb.
        engine::Random::Reseed(ShuffleSalt(_Lv, Tesk::Time::TimeMgr::MsTime()));
        std::vector<ImgSort>& sorts = sorts_;
        shuffleAttempts = 0;
        do {
            if (_Box.empty()) {
                return;
            }
            ++shuffleAttempts;
            sorts.clear();
            for (const LLLBox* b : _Box) {
                sorts.push_back({b->_ImgIndex, engine::Random::Range(0, 10000)});
            }
            // Keys tie often (up to 84 drawn from 10 000); a stable sort keeps tied pictures in
            // list order, so a seed deals the same board with every standard library.
            std::stable_sort(sorts.begin(), sorts.end(),
                             [](const ImgSort& a, const ImgSort& b) { return a._Sort < b._Sort; });
            for (std::size_t i = 0; i < _Box.size(); ++i) {
                _Box[i]->_ImgIndex = sorts[i]._Index;
            }
            if (_Action.isBomModel(_Lv)) {
                const int pick = engine::Random::Range(0, static_cast<int>(_Box.size()) - 1);
                _Box[static_cast<std::size_t>(pick)]->_MaxTime(kBomTileTime);
            }
        } while (!DrawLine(shufflePoints_));
        SaveBox(false);
    }
    RestartDraw();
}

void LLLookLogic::RestartDraw() {
    // A redraw ends the countdown of every tile shown before that is still on the board (a
    // reshuffle's); a new board's tiles keep theirs.
    for (LLLBox* b : drawn_) {
        if (std::find(_Box.begin(), _Box.end(), b) != _Box.end()) {
            b->Reset();
        }
    }
    drawn_ = _Box;
    if (_Wnd != nullptr) {
        _Wnd->RestartDraw(_Box, *this, _MaxWidth, _MaxHeight);
    }
}

void LLLookLogic::MoveXY(bool b) const {
    if (_Wnd != nullptr) {
        _Wnd->MoveXY(b);
    }
}

void LLLookLogic::SaveBox(bool isOver) {
    if (isGuide) {
        return;
    }
    if (isOver) {
        // The tiles stay on screen until the next board is drawn; they go back to the pool then.
        retired_.insert(retired_.end(), _Box.begin(), _Box.end());
        _Box.clear();
    }
    PlayerPrefsMgr::SetString(Keys::BoxData, BoxJson(_Box));
    PlayerPrefsMgr::SetInt(Keys::StarNum, _StarNum);
    SaveTime();
}

void LLLookLogic::SaveTime() const {
    // The screen stores the clock on every step; the tutorial's boards leave the store alone.
    if (isGuide) {
        return;
    }
    PlayerPrefsMgr::SetInt(Keys::BoxMaxTime, _AllTime);
    PlayerPrefsMgr::SetInt(Keys::BoxCurTime, _CurTime);
    PlayerPrefsMgr::SetInt(Keys::BoxCalm, calmClock ? 1 : 0);
}

std::optional<std::vector<LLLBox*>> LLLookLogic::LoadBox() const {
    const std::string text = PlayerPrefsMgr::GetString(Keys::BoxData);
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<SavedTile> tiles;
    std::string why;
    if (!ParseBox(text, _MaxWidth, _MaxHeight, tiles, why)) {
        if (!why.empty()) {
            engine::Log::Error("Stored saved board \"BoxData\" ignored: " + why +
                               "; a new board is dealt");
        }
        return std::nullopt;
    }
    std::vector<LLLBox*> list;
    list.reserve(tiles.size());
    for (const SavedTile& t : tiles) {
        LLLBox* b = PoolExt::NewLLLBox();
        b->SetValue(t.bigImg, t.img, t.x, t.y);
        b->_BomTime = t.bomTime;
        b->_maxtime = t.maxTime;
        list.push_back(b);
    }
    return list;
}

bool LLLookLogic::ParseBox(const std::string& text, int maxWidth, int maxHeight,
                           std::vector<SavedTile>& out, std::string& why) {
    out.clear();
    Serialization<SavedTile> saved;
    if (!Serialization<SavedTile>::FromJson(text, saved, "saved board \"BoxData\"")) {
        // The reader has logged what is wrong with the text.
        why.clear();
        return false;
    }
    std::unordered_set<int> cells;
    std::unordered_map<int, int> perPicture;
    for (const SavedTile& t : saved.target) {
        if (t.x < 1 || t.y < 1 || t.x > maxWidth || t.y > maxHeight) {
            why = "a tile stands outside the " + std::to_string(maxWidth) + " x " +
                  std::to_string(maxHeight) + " board at " + std::to_string(t.x) + "," +
                  std::to_string(t.y);
            return false;
        }
        if (t.bigImg < 1 || t.bigImg > LLLBox::kPictureSets || t.img < 0 ||
            t.img >= LLLBox::kPicturesPerSet) {
            why = "a tile shows picture " + std::to_string(t.img) + " of set " +
                  std::to_string(t.bigImg) + ", which no theme has";
            return false;
        }
        if (t.bomTime < 0 || t.maxTime < 0) {
            // The game clears a bomb that went off when it is defused, so none is ever saved.
            why = "a tile carries a negative bomb time " + std::to_string(t.bomTime) + "/" +
                  std::to_string(t.maxTime);
            return false;
        }
        if (!cells.insert(t.x * 1000 + t.y).second) {
            why = "two tiles share the cell " + std::to_string(t.x) + "," + std::to_string(t.y);
            return false;
        }
        ++perPicture[t.img];
    }
    for (const auto& [img, count] : perPicture) {
        if (count % 2 != 0) {
            why = "picture " + std::to_string(img) + " is on an odd number of tiles";
            return false;
        }
    }
    out = std::move(saved.target);
    return true;
}

void LLLookLogic::ClearBox() {
    PlayerPrefsMgr::SetString(Keys::BoxData, "");
    PlayerPrefsMgr::SetInt(Keys::StarNum, 0);
}

void LLLookLogic::RequestClockFrame(access_options::ClockPace pace) const {
    if (_Wnd == nullptr || pace == access_options::ClockPace::Stopped) {
        return;
    }
    // Clock ms to real ms at the clock's pace, and a step of the frame timer more: the clock
    // moves on in whole steps of it, so the frame that comes has moved it far enough.
    const double clockMs = _Wnd->MsToClockChange(_CurTime, _AllTime);
    const double pacing = pace == access_options::ClockPace::Half ? 2.0 : 1.0;
    Tesk::Time::TimeMgr::WakeInMs(clockMs * pacing + Tesk::Time::TimeMgr::Interval);
}

void LLLookLogic::Update(int tick) {
    if (_Wnd != nullptr) {
        _Wnd->YinDaoUpdate();
    }
    if (isGuide || _Status != LLKStatus::Start) {
        return;
    }
    const bool expired = _Wnd != nullptr && _Wnd->UpdateBar(_CurTime, _AllTime);
    const access_options::ClockPace pace = access_options::Clock();
    calmClock = calmClock || pace != access_options::ClockPace::Normal;
    _CurTime = engine::SaturatingSub(_CurTime, access_options::ClockLoss(pace, tick, clockCarry_));
    // A board cleared in the step in which the time runs out is a win.
    if (_Box.empty()) {
        Win();
        return;
    }
    if (_CurTime > 0 && !expired) {
        if (_Wnd != nullptr) {
            // The frame being drawn shows the reading it stepped to, not the one before.
            _Wnd->ShowClock(_CurTime, _AllTime);
        }
        RequestClockFrame(pace);
        return;
    }
    // Decided before the offer opens, so an answer given at once is not overwritten.
    _Status = LLKStatus::End;
    if (ports_.continueWnd != nullptr) {
        std::weak_ptr<int> alive = alive_;
        ports_.continueWnd->Show(expired, _AllTime, [this, alive, expired](bool isOver) {
            if (alive.expired()) {
                return;
            }
            if (expired) {
                BomContinue(isOver);
            } else {
                AddTime(isOver);
            }
        });
    }
}

void LLLookLogic::Win() {
    _Status = LLKStatus::End;
    // The clock has stopped: the result shows these stars and seconds.
    if (ports_.gameOverWnd != nullptr) {
        ports_.gameOverWnd->Won(_StarNum, _CurTime / 1000);
    }
    if (ports_.uiRoot != nullptr) {
        ports_.uiRoot->CanTouch(false);
    }
    if (ports_.delayed == nullptr) {
        return;
    }
    std::weak_ptr<int> alive = alive_;
    ports_.delayed->DelayedCall(1.5f, [this, alive] {
        if (alive.expired()) {
            return;
        }
        if (ports_.lipao != nullptr && _Wnd != nullptr) {
            ports_.lipao->SetValue(_Wnd->WndX(), 100.0f - _Wnd->WndY(), 100, 100);
        }
        if (ports_.sound != nullptr) {
            ports_.sound->PlayClip("跳出LEVEL", 1);
        }
        if (_Wnd != nullptr) {
            _Wnd->ShowLevelUp();
        }
    });
    ports_.delayed->DelayedCall(4.8f, [this, alive] {
        if (alive.expired()) {
            return;
        }
        if (ports_.uiRoot != nullptr) {
            ports_.uiRoot->CanTouch(true);
        }
        // The board is stored as over before the result shows: the result writes the store
        // through, and a level resumed from there must not come back.
        SaveBox(true);
        if (ports_.gameOverWnd != nullptr) {
            ports_.gameOverWnd->Show(true, _StarNum, _CurTime / 1000);
        }
    });
}

void LLLookLogic::Lose() {
    SaveBox(true);
    if (ports_.gameOverWnd != nullptr) {
        ports_.gameOverWnd->Show(false, 0, 0);
    }
}

void LLLookLogic::AddTime(bool isOver) {
    if (isOver) {
        Lose();
        return;
    }
    _Status = LLKStatus::Start;
    _CurTime = _AllTime / 2;
    // Stored at once: the revive's caller commits it together with the revive's count.
    SaveTime();
}

void LLLookLogic::BomContinue(bool isOver) {
    if (isOver) {
        Lose();
        return;
    }
    if (_Wnd != nullptr) {
        _Wnd->SetDestroyBom();
    }
    // The bomb that went off becomes an ordinary tile, so the next save carries no spent
    // countdown.
    for (LLLBox* b : _Box) {
        if (b->_BomTime < 0) {
            b->Reset();
        }
    }
    _Status = LLKStatus::Start;
    SaveBox(false);
}

bool LLLookLogic::CanLLL(LLLBox* boxA, LLLBox* boxB, std::vector<Point*>& points, bool isAstar) {
    const auto onBoard = [this](const LLLBox* b) {
        return std::find(_Box.begin(), _Box.end(), b) != _Box.end();
    };
    if (boxA == boxB || !SamePicture(boxA, boxB) || !onBoard(boxA) || !onBoard(boxB)) {
        points.clear();
        return false;
    }
    if (!GetLinePoint(boxA, boxB, points, isAstar)) {
        return false;
    }
    _Status = LLKStatus::Start;
    TakeOff({boxA, boxB});
    _StarNum = engine::SaturatingAdd(_StarNum, static_cast<int>(points.size()));
    SaveBox(false);
    return true;
}

void LLLookLogic::TakeOff(const std::vector<LLLBox*>& tiles) {
    for (LLLBox* b : tiles) {
        if (const auto it = std::find(_Box.begin(), _Box.end(), b); it != _Box.end()) {
            _Box.erase(it);
        }
        if (const auto it = std::find(drawn_.begin(), drawn_.end(), b); it != drawn_.end()) {
            drawn_.erase(it);
        }
        // Its reset clears the countdown: a bomb countdown on it ends.
        PoolsMgr::Reset(b);
    }
}

void LLLookLogic::OnAction() {
    MoveXY(_Action.Change(_Lv, _Box, _MaxWidth, _MaxHeight));
}

void LLLookLogic::Bom() {
    _Status = LLKStatus::Start;
    if (_Box.empty()) {
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(_Box.size()));
    const int img = _Box[static_cast<std::size_t>(pick)]->_ImgIndex;
    std::vector<LLLBox*> removed;
    for (std::size_t i = _Box.size(); i-- > 0;) {
        if (_Box[i]->_ImgIndex == img) {
            removed.push_back(_Box[i]);
            _Box.erase(_Box.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (_Wnd != nullptr) {
        _Wnd->Bom(removed);
    }
    TakeOff(removed);
    SaveBox(false);
}
