/*
 * Decides which tile themes a level may use, from the level reached and two stored lists. One slot
 * index ties the tables together: Sort gives the theme number, Lvs the unlock level, LvStatus an
 * early unlock and LvClose whether the slot is in use. Open fills both lists from the store, the
 * setters change them in memory and Save writes them back. GetRandomImg draws among the open
 * slots, after KeepEnoughInUse has switched free ones back on where too few remain.
 */
#include "flow/ImgMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "economy/TaskCounter.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/Serialization.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, &ImgMgr::ResetDefaults);

ImgMgr::SlotArray Filled(int value) {
    ImgMgr::SlotArray a{};
    a.fill(value);
    return a;
}

// Reads one stored slot list. Anything but a list of exactly 23 integers leaves the array as it
// is; an empty text is simply a list never saved.
void LoadSlots(const StoredStringKey& key, ImgMgr::SlotArray& into) {
    const std::string text = PlayerPrefsMgr::GetString(key);
    if (text.empty()) {
        return;
    }
    Serialization<int> stored;
    if (!Serialization<int>::FromJson(text, stored,
                                      "theme list \"" + std::string(key.name) + "\"")) {
        // The reader has logged what is wrong; the themes stay as they are.
        return;
    }
    const std::vector<int>& list = stored.target;
    // Checked before the copy: a longer list would write past the array, and a shorter one would
    // mix old and new slots.
    if (list.size() != into.size()) {
        engine::Log::Error("Stored theme list \"" + std::string(key.name) + "\" holds " +
                           std::to_string(list.size()) + " entries instead of " +
                           std::to_string(into.size()) + "; keeping the current themes");
        return;
    }
    std::copy(list.begin(), list.end(), into.begin());
}

void SaveSlots(const StoredStringKey& key, const ImgMgr::SlotArray& from) {
    PlayerPrefsMgr::SetString(
        key, Serialization<int>(std::vector<int>(from.begin(), from.end())).ToJson());
}

}  // namespace

int ImgMgr::_MaxLv = 1;
const ImgMgr::SlotArray ImgMgr::Sort = {9,  3, 15, 17, 18, 19, 6,  5,  2,  7,  16, 11,
                                        22, 1, 4,  13, 12, 8,  20, 21, 10, 14, 23};
// Ascending, which FirstAheadSlot relies on. The level must be passed, not just reached: 10 in
// slot 5 makes theme 19 free from level 11.
const ImgMgr::SlotArray ImgMgr::Lvs = {0,   0,   0,   0,   0,   10,  15,  20,  30,   35,   50,  100,
                                       150, 200, 250, 300, 350, 475, 600, 800, 1050, 1300, 1600};
ImgMgr::SlotArray ImgMgr::LvStatus = Filled(0);
// Despite the name, 1 means in use and any other value means switched off.
ImgMgr::SlotArray ImgMgr::LvClose = Filled(1);
std::vector<int> ImgMgr::_RandomRange;

bool ImgMgr::IsOpen(int i) {
    const auto k = static_cast<std::size_t>(i);
    return (Lvs[k] < _MaxLv || LvStatus[k] == 1) && LvClose[k] == 1;
}

int ImgMgr::GetRandomImg() {
    // The first level after a theme becomes free always shows it, switched off or not.
    for (int i = 0; i < kSlots; ++i) {
        // The first five slots all hold 0, so level 1 returns Sort[0], theme 9; level 11 matches
        // slot 5 and returns theme 19.
        if (Lvs[static_cast<std::size_t>(i)] + 1 == _MaxLv) {
            return Sort[static_cast<std::size_t>(i)];
        }
    }
    KeepEnoughInUse();
    // Rebuilt for each draw, as leftovers would raise some themes' odds and keep closed ones in.
    _RandomRange.clear();
    for (int i = 0; i < kSlots; ++i) {
        if (IsOpen(i)) {
            _RandomRange.push_back(Sort[static_cast<std::size_t>(i)]);
        }
    }
    if (_RandomRange.empty()) {
        // Not reachable while the first slots are free from the start; kept so that a draw
        // always has a theme.
        engine::Log::Error("ImgMgr: no tile theme is switched on; using the first theme");
        return Sort[0];
    }
    const int pick = engine::Random::Range(0, static_cast<int>(_RandomRange.size()));
    return _RandomRange[static_cast<std::size_t>(pick)];
}

// The price falls by 80 for every two levels gained, as the halving drops the remainder: slot 10
// at level 21 costs (50 - 10) * 80 - 80 = 3120, and the same at level 22.
int ImgMgr::GetOpenCoin(int index) {
    // Worked in 64 bits: the level is bounded when it is read, but the price must not overflow
    // whatever level it is given.
    const std::int64_t price = (static_cast<std::int64_t>(Lvs[static_cast<std::size_t>(index)]) -
                                (static_cast<std::int64_t>(_MaxLv) - 1) / 2) *
                                   80 -
                               80;
    return static_cast<int>(std::clamp<std::int64_t>(price, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Only levels are compared, so slots unlocked early are not skipped. Level 10 gives slot 5, level
// 11 gives slot 6, and above 1600 the result is -1.
int ImgMgr::FirstAheadSlot() {
    for (int i = 0; i < kSlots; ++i) {
        if (Lvs[static_cast<std::size_t>(i)] >= _MaxLv) {
            return i;
        }
    }
    return -1;
}

int ImgMgr::GetNextLv() {
    const int slot = FirstAheadSlot();
    return slot < 0 ? 0 : Lvs[static_cast<std::size_t>(slot)];
}

int ImgMgr::GetIndex() {
    const int slot = FirstAheadSlot();
    return slot < 0 ? 0 : Sort[static_cast<std::size_t>(slot)];
}

// Changes memory only; the unlock reaches the store when Save runs.
void ImgMgr::SetStatus(int index) {
    LvStatus[static_cast<std::size_t>(index)] = 1;
    TaskCounter::Complete(TaskType::LOCK_THEME, 1, false);
}

void ImgMgr::SetOpen(int index) {
    int& v = LvClose[static_cast<std::size_t>(index)];
    // A stored value other than 1 counts as off, so its first toggle gives 1.
    v = (v == 1) ? 0 : 1;
}

int ImgMgr::GetAllOpenNum() {
    int n = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (IsOpen(i)) {
            ++n;
        }
    }
    return n;
}

bool ImgMgr::KeepEnoughInUse() {
    const int before = GetAllOpenNum();
    if (before >= kMinInUse) {
        return false;
    }
    int inUse = before;
    for (int i = 0; i < kSlots && inUse < kMinInUse; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool free = Lvs[k] < _MaxLv || LvStatus[k] == 1;
        // These are exactly the free slots GetAllOpenNum left out, so inUse stays a true count.
        // Scanning upward brings the lowest slots back first.
        if (free && LvClose[k] != 1) {
            LvClose[k] = 1;
            ++inUse;
        }
    }
    engine::Log::Error("Stored theme list \"" + std::string(Keys::LvClose.name) + "\" leaves " +
                       std::to_string(before) + " free themes in use at level " +
                       std::to_string(_MaxLv) + "; switched free themes back on to " +
                       std::to_string(inUse));
    Save();
    return true;
}

void ImgMgr::Save() {
    SaveSlots(Keys::LvStatus, LvStatus);
    SaveSlots(Keys::LvClose, LvClose);
}

void ImgMgr::Open() {
    LoadSlots(Keys::LvStatus, LvStatus);
    LoadSlots(Keys::LvClose, LvClose);
}

void ImgMgr::ResetDefaults() {
    _MaxLv = 1;
    LvStatus = Filled(0);
    LvClose = Filled(1);
    _RandomRange.clear();
}
