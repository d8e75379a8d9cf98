/*
 * Counts game events against the task table and keeps a progress state per task. Load builds the
 * definitions first and then reads the stored states; after that, events arrive through
 * TaskCounter, and Count updates each task of the matching type and sets isRed_ when a reward is
 * waiting. NoteDay runs ahead of counting and of the claim queries, so that daily progress from an
 * earlier day is cleared first. Changes merely mark the states unsaved; Update writes them after a
 * delay, while CommitPayment and the application events write them at once.
 */
#include "economy/TaskMgr.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string_view>

#include "economy/Task.h"
#include "foundation/JsonWriter.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Readings.h"
#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        &TaskMgr::ResetForTests);

// TaskTypeName answers "None" for a value it does not list, so that name is accepted for the real
// None alone.
bool IsKnownType(int value) {
    const auto t = static_cast<TaskType>(value);
    return t == TaskType::None || std::string_view(TaskTypeName(t)) != "None";
}

// A stored number as an int; `exact` turns false when it had to be cut to the int's ends.
std::optional<int> StoredInt(const nlohmann::json& j, bool& exact) {
    if (!j.is_number()) {
        return std::nullopt;
    }
    if (auto v = engine::JsonInteger<int>(j)) {
        return v;
    }
    exact = false;
    return engine::ClampToInteger<int>(j.get<double>());
}

}  // namespace

float TaskData::Ratio() const {
    // A target of 0 or less counts as full, which also avoids a division by zero. Otherwise 3 of 4
    // gives 0.75, and progress beyond the target gives more than 1.
    if (IntParams <= 0) {
        return 1.0f;
    }
    return static_cast<float>(TaskMgr::GetStatus(_ID).Params()) / static_cast<float>(IntParams);
}

int TaskData::CompareTo(const TaskData& other) const {
    const float a = Ratio();
    const float b = other.Ratio();
    // The order is descending: 0.75 compared with 0.5 gives -1, so the task nearer its target
    // comes first.
    return a > b ? -1 : (a < b ? 1 : 0);
}

void TaskStatus::Params(int value) {
    _Parms = value;
    TaskMgr::MarkUnsaved();
    // The stamp marks the day of the last non-zero progress, and ResetDaily compares it with
    // today. Setting the count to 0 leaves the old stamp.
    if (value != 0) {
        _Time = TaskMgr::Today();
    }
}

void TaskStatus::Claimed(bool value) {
    _Claimed = value;
    TaskMgr::MarkUnsaved();
}

// Does not mark the states unsaved. A stale daily count still in the store carries its old _Time,
// so ResetDaily clears it again after the next load.
void TaskStatus::Reset() {
    _Claimed = false;
    _Parms = 0;
    _Sum = 0;
}

void TaskMgr::SetDayClock(DayClock clock) {
    dayClock_ = std::move(clock);
}

int TaskMgr::LocalDay(long long unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    // 5 March 2024 becomes 20240305. Days compare as plain numbers, and the remainder by 100 is
    // the day of the month, which ReadStates uses.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int TaskMgr::Today() {
    if (dayClock_) {
        return dayClock_();
    }
    return static_cast<int>(engine::Readings::Take(engine::Readings::Kind::LocalDay, [] {
        return static_cast<std::int64_t>(LocalDay(static_cast<long long>(std::time(nullptr))));
    }));
}

void TaskMgr::SetTipHandler(TipHandler handler) {
    tip_ = std::move(handler);
}

void TaskMgr::Awake() {
    inst_ = this;
    Load();
    // Registered after Load, so that no event is counted before the definitions and states are in
    // place.
    TaskCounter::Set(this);
}

void TaskMgr::OnDestroy() {
    // Both checks keep an instance that is destroyed late from unregistering the one that has
    // taken its place.
    if (TaskCounter::Get() == this) {
        TaskCounter::Set(nullptr);
    }
    if (inst_ == this) {
        inst_ = nullptr;
    }
}

void TaskMgr::Load() {
    std::vector<TaskData> defs;
    for (const Task* row : TaskManager::GetDatas()) {
        TaskData d;
        d._ID = row->ID;
        d._Name = row->Name.value_or("");
        d._Desc = row->Desc.value_or("");
        if (!IsKnownType(row->bType)) {
            engine::Log::Error("TaskMgr: task " + std::to_string(row->ID) + " counts the type " +
                               std::to_string(row->bType) + ", which no event reports");
        }
        d.bType = static_cast<TaskType>(row->bType);
        d.StarNum = row->StarNum;
        d.IsDaily = row->IsDaily;
        d.Reward = row->Reward;
        d.IntParams = row->IntParams;
        d.StrParams = row->StrParams.value_or("");
        d._UICoexist = row->UICoexist;
        d.lv = row->lv;
        d.achievement = row->achievement.value_or("");
        defs.push_back(std::move(d));
    }
    if (defs.empty()) {
        engine::Log::Error("TaskMgr: the \"Task\" table has no tasks; nothing is counted");
    }
    // Must be in place before ReadStates, which looks up a task's target here when its claimed
    // mark is missing.
    data_ = std::move(defs);
    status_.clear();
    isSave_ = false;
    isRed_ = false;
    // 0 is no calendar day, so the next NoteDay sees a change and clears the daily tasks left from
    // an earlier day.
    day_ = 0;
    ReadStates(PlayerPrefsMgr::GetString(Keys::Task));
    // Every task has its state from the start, so counting never grows the map while a
    // reference into it is held.
    for (const TaskData& d : data_) {
        GetStatus(d._ID);
    }
    // Online time is counted per run, so the progress and claimed marks just read for it are
    // dropped.
    LoginResetOnlineTime();
}

// Replaces the definitions and leaves the states alone. Pointers handed out earlier by Find,
// GetDatas and the other lists become invalid.
void TaskMgr::SetDefinitions(std::vector<TaskData> data) {
    data_ = std::move(data);
}

// Leaves inst_ and the TaskCounter registration as they are; OnDestroy is what undoes those.
void TaskMgr::ResetForTests() {
    data_.clear();
    status_.clear();
    isSave_ = false;
    isRed_ = false;
    day_ = 0;
    dayClock_ = nullptr;
    tip_ = nullptr;
}

const TaskData* TaskMgr::Find(int id) {
    for (const TaskData& d : data_) {
        if (d._ID == id) {
            return &d;
        }
    }
    return nullptr;
}

void TaskMgr::ReadStates(const std::string& text) {
    status_.clear();
    // An empty text means nothing was stored yet, which is no damage and logs no error.
    if (text.empty()) {
        return;
    }
    // With exceptions off, bad text gives a discarded value, which fails the is_object test below
    // and is reported as not JSON.
    const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    std::vector<std::string> problems;
    auto note = [&problems](std::string p) {
        // Caps the log message at six problems, however many entries are bad.
        if (problems.size() < 6) {
            problems.push_back(std::move(p));
        }
    };
    std::size_t read = 0;
    std::size_t kept = 0;
    const bool shaped = json.is_object() && json.contains("keys") && json["keys"].is_array() &&
                        json.contains("values") && json["values"].is_array();
    if (!shaped) {
        note(json.is_discarded() ? "not JSON" : "no \"keys\" and \"values\" arrays");
    } else {
        const auto& keys = json["keys"];
        const auto& values = json["values"];
        if (keys.size() != values.size()) {
            note("the arrays differ in length");
        }
        const int today = Today();
        const int todayOfMonth = today % 100;
        // Keys and values belong together by position, so entries beyond the shorter array have no
        // partner and are ignored.
        const std::size_t n = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < n; ++i) {
            ++read;
            const auto id = engine::JsonInteger<int>(keys[i]);
            if (!id) {
                note("a key that is not a task number");
                continue;
            }
            // A task the current table does not have (a table changed, an older version) keeps
            // its state, unused, and is written back: the table may have it again.
            const TaskData* def = Find(*id);
            // The first entry for a task wins; later ones are noted and dropped.
            if (status_.contains(*id)) {
                note("task " + std::to_string(*id) + " twice");
                continue;
            }
            const auto& v = values[i];
            if (!v.is_object()) {
                note("task " + std::to_string(*id) + " without a state");
                continue;
            }
            TaskStatus s;
            bool whole = true;
            if (auto p = v.contains("_Parms") ? StoredInt(v["_Parms"], whole) : std::nullopt) {
                // A negative count is raised to 0 and still reported as damage.
                s._Parms = std::max(0, *p);
                whole = whole && *p >= 0;
            } else {
                whole = false;
            }
            if (auto t = v.contains("_Time") ? StoredInt(v["_Time"], whole) : std::nullopt) {
                // A day of the month alone (1-31) is the older stamp: it names today only when
                // the number matches; otherwise the task is simply from an earlier day.
                if (*t >= 1 && *t <= 31) {
                    // On 5 March 2024 a stamp of 5 becomes 20240305. On 6 March it becomes 0, so a
                    // daily task is cleared by the next ResetDaily.
                    s._Time = *t == todayOfMonth ? today : 0;
                } else {
                    s._Time = std::max(0, *t);
                }
            } else {
                whole = false;
            }
            if (v.contains("_Claimed") && v["_Claimed"].is_boolean()) {
                s._Claimed = v["_Claimed"].get<bool>();
            } else {
                whole = false;
                // Without the mark a reached target may already have been paid: paying it
                // again is worse than a reward not offered. A task the table lacks has no
                // target, so any progress counts as reached.
                s._Claimed = def != nullptr ? s._Parms >= def->IntParams : s._Parms > 0;
            }
            if (!whole) {
                note("task " + std::to_string(*id) + " with missing or bad members");
            }
            status_.insert(*id, s);
            ++kept;
        }
    }
    if (!problems.empty()) {
        std::string msg = "TaskMgr: the stored \"Task\" value is damaged or from an older table (";
        for (std::size_t i = 0; i < problems.size(); ++i) {
            msg += (i ? "; " : "") + problems[i];
        }
        msg += "); kept " + std::to_string(kept) + " of " + std::to_string(read) + " task states";
        engine::Log::Error(msg);
        // The kept states replace the damaged text at the next save.
        isSave_ = true;
    }
}

void TaskMgr::LoginResetOnlineTime() {
    for (const TaskData& d : data_) {
        if (d.bType == TaskType::ONLINE_TIME) {
            GetStatus(d._ID).Reset();
        }
    }
}

// An unknown number gets a fresh state, so the call cannot fail, but it may grow the map. Do not
// hold an earlier reference across a call with a number that has no state yet.
TaskStatus& TaskMgr::GetStatus(int index) {
    if (TaskStatus* s = status_.find(index)) {
        return *s;
    }
    return status_[index];
}

// Cheap enough to call before each event and query: the work below runs just when the day differs
// from the last one seen. The mark is recomputed because the reset may have removed the reward it
// stood for.
void TaskMgr::NoteDay() {
    const int today = Today();
    if (today == day_) {
        return;
    }
    day_ = today;
    ResetDaily();
    RecomputeRed();
}

void TaskMgr::ResetDaily() {
    const int today = Today();
    for (const TaskData& d : data_) {
        if (d.IsDaily != 1) {
            continue;
        }
        TaskStatus& s = GetStatus(d._ID);
        // Progress stamped 20240305 is cleared on 20240306 along with its claimed mark, which
        // makes the task available again.
        if (s._Time != today) {
            s.Reset();
        }
    }
}

void TaskMgr::RecomputeRed() {
    isRed_ = false;
    for (const TaskData& d : data_) {
        const TaskStatus& s = GetStatus(d._ID);
        if (!s.Claimed() && s.Params() >= d.IntParams) {
            isRed_ = true;
            return;
        }
    }
}

// Differs from RecomputeRed in going through RedStatus for each task, so the tip handler also
// hears of tasks standing exactly at their target. Passing false keeps those old completions from
// being counted again as COMPLETE_EVEDAY.
void TaskMgr::CheckRed() {
    isRed_ = false;
    // Setting the day here spares the NoteDay that follows in Update a second reset.
    day_ = Today();
    ResetDaily();
    for (const TaskData& d : data_) {
        RedStatus(GetStatus(d._ID), d, false);
    }
}

void TaskMgr::Complete(TaskType t, int v, bool change) {
    Count(t, v, change);
}

void TaskMgr::Count(TaskType t, int v, bool change) {
    NoteDay();
    for (auto& d : data_) {
        // Indexing, not iterators: a tip handler may feed further events.
        if (d.bType == t) {
            AddParams(d, GetStatus(d._ID), v, change);
        }
    }
}

// The level itself becomes the count of these four types, so reporting level 12 twice leaves them
// at 12.
void TaskMgr::CompleteLv(int v) {
    Count(TaskType::COMPLETE_LV, v, true);
    Count(TaskType::COMPLETE_LV_I, v, true);
    Count(TaskType::COMPLETE_LV_SUPER, v, true);
    Count(TaskType::COMPLETE_LV_EVE_DAY, v, true);
}

// Goes through TaskCounter rather than an instance, so it can be called while no manager is
// registered and then counts nothing.
void TaskMgr::CompleteLookAds() {
    TaskCounter::Complete(TaskType::LOOK_ADS, 1, false);
    TaskCounter::Complete(TaskType::LOOK_ADS_EVE_DAY, 1, false);
}

// One use counts twice: for the tool's own type and for the daily total over the tools.
void TaskMgr::CompleteTool(TaskType t) {
    TaskCounter::Complete(t, 1, false);
    TaskCounter::Complete(TaskType::USE_TOOLS_EVE_DAY, 1, false);
}

void TaskMgr::AddParams(const TaskData& data, TaskStatus& status, int value, bool change) {
    // The sum stops at the int's ends instead of wrapping, and the next line keeps the count from
    // going below 0. The status has to be updated before RedStatus, which reads the new count.
    const int count = change ? value : engine::SaturatingAdd(status.Params(), value);
    status.Params(std::max(0, count));
    RedStatus(status, data, true);
}

void TaskMgr::RedStatus(const TaskStatus& status, const TaskData& data, bool CompleteTask) {
    if (status.Claimed() || status.Params() < data.IntParams) {
        return;
    }
    isRed_ = true;
    // Equality announces a task at the moment it is reached: with a target of 5, the step from 4
    // to 5 calls the handler and the step to 6 does not. A jump from 3 to 7 sets just isRed_.
    if (status.Params() == data.IntParams) {
        if (tip_) {
            tip_(data.lv, data.bType);
        }
        if (CompleteTask) {
            // This re-enters Count. A COMPLETE_EVEDAY task that reaches 5 of 5 comes through here
            // itself; the nested call makes it 6, which no longer equals the target, and the
            // recursion ends.
            Count(TaskType::COMPLETE_EVEDAY, 1, false);
        }
    }
}

// Looks at the first listed task of the same type. GetDatas lists unclaimed tasks alone, so there
// each type appears once, by its earliest unclaimed row: with steps 5, 10 and 20 and the first one
// claimed, 10 is shown and 20 waits.
bool TaskMgr::RemoveDuplication(const std::vector<const TaskData*>& _datas, const TaskData& _d) {
    for (const TaskData* d : _datas) {
        if (d->bType == _d.bType) {
            return !GetStatus(d->_ID).Claimed();
        }
    }
    return false;
}

// Takes each ratio once up front, since Ratio looks up the state on every call. The stable sort
// keeps table order among equal ratios.
void TaskMgr::Sort(std::vector<const TaskData*>& list) {
    std::vector<std::pair<float, const TaskData*>> keyed;
    keyed.reserve(list.size());
    for (const TaskData* d : list) {
        keyed.emplace_back(d->Ratio(), d);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = keyed[i].second;
    }
}

int TaskMgr::GetDatas(int page, std::vector<const TaskData*>& _SelectDatas) {
    NoteDay();
    _SelectDatas.clear();
    int claimable = 0;
    for (const TaskData& d : data_) {
        // Page -1 takes all tasks; another page has to equal IsDaily, so 1 lists the daily ones.
        if (page != -1 && page != d.IsDaily) {
            continue;
        }
        const TaskStatus& s = GetStatus(d._ID);
        if (s.Claimed() || RemoveDuplication(_SelectDatas, d)) {
            continue;
        }
        // The list points into data_ and is valid until the definitions are replaced.
        _SelectDatas.push_back(&d);
        if (s.Params() >= d.IntParams) {
            ++claimable;
        }
    }
    Sort(_SelectDatas);
    return claimable;
}

void TaskMgr::GetClaimedToday(std::vector<const TaskData*>& list) {
    // Has to come first: it clears marks from earlier days, so a daily task still claimed below
    // was claimed today.
    NoteDay();
    list.clear();
    for (const TaskData& d : data_) {
        if (d.IsDaily == 1 && GetStatus(d._ID).Claimed()) {
            list.push_back(&d);
        }
    }
}

// Lists the whole table whatever the page, claimed tasks and repeated types included, and returns
// 0 rather than a number of claimable tasks.
int TaskMgr::GetAllChengjiu(int /*page*/, std::vector<const TaskData*>& _SelectDatas) {
    _SelectDatas.clear();
    for (const TaskData& d : data_) {
        GetStatus(d._ID);
        _SelectDatas.push_back(&d);
    }
    Sort(_SelectDatas);
    return 0;
}

bool TaskMgr::IsClaimable(int id) {
    const TaskData* d = Find(id);
    if (d == nullptr) {
        return false;
    }
    // Clears outdated daily progress before it is judged, so yesterday's finished daily task
    // cannot be claimed after midnight.
    NoteDay();
    const TaskStatus& s = GetStatus(id);
    return !s.Claimed() && s.Params() >= d->IntParams;
}

// Marks the reward as taken and returns its amount without touching the wallet, so the caller has
// to pay it out and then call CommitPayment. A second claim, an unknown number or an unfinished
// task gives 0.
int TaskMgr::Claim(int id) {
    if (!IsClaimable(id)) {
        return 0;
    }
    GetStatus(id).Claimed(true);
    RecomputeRed();
    return std::max(0, Find(id)->Reward);
}

// Puts the task states into PlayerPrefsMgr before the commit, so that the claimed mark is covered
// by it. Without an instance there is no save timer to restart, and the states are written
// directly.
std::uint64_t TaskMgr::CommitPayment() {
    if (inst_ != nullptr) {
        inst_->SaveNow();
    } else if (isSave_) {
        isSave_ = false;
        Save();
    }
    return PlayerPrefsMgr::Commit();
}

std::string TaskMgr::ToJson() {
    JsonWriter w;
    w.Reserve(24 + status_.size() * 64);
    w.BeginObject();
    w.Key("keys");
    w.BeginArray();
    // Both loops walk the unchanged map in the same order, so the n-th key belongs to the n-th
    // value; ReadStates depends on that.
    for (const auto& [id, s] : status_) {
        w.Value(id);
    }
    w.EndArray();
    w.Key("values");
    w.BeginArray();
    for (const auto& [id, s] : status_) {
        w.BeginObject();
        w.Member("_ID", s._ID);
        w.Member("_Parms", s._Parms);
        w.Member("_Sum", s._Sum);
        w.Member("_Claimed", s._Claimed);
        w.Member("_Time", s._Time);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Take();
}

void TaskMgr::Save() {
    PlayerPrefsMgr::SetString(Keys::Task, ToJson());
}

void TaskMgr::SaveNow() {
    if (!isSave_) {
        return;
    }
    // Any save restarts the full interval, including one forced by a payment or by the application
    // losing focus.
    _SaveTime = kSaveEvery;
    isSave_ = false;
    Save();
}

void TaskMgr::Update() {
    const auto dt = static_cast<float>(Loop().deltaTime());
    if (firstCheck_ > 0) {
        firstCheck_ -= dt;
        // The first full check runs once, when this delay runs out. Until then a frame is
        // requested for that moment, in case the loop is asleep.
        if (firstCheck_ <= 0) {
            CheckRed();
        } else {
            Loop().RequestFrameIn(firstCheck_);
        }
    }
    // Midnight may pass while the game runs.
    NoteDay();
    if (!isSave_) {
        return;
    }
    // The timer runs down only while something is unsaved, so a burst of events ends in one write.
    _SaveTime -= dt;
    if (_SaveTime < 0) {
        SaveNow();
    } else {
        // A loop that sleeps while nothing moves still saves on time.
        Loop().RequestFrameIn(_SaveTime + 0.001);
    }
}

void TaskMgr::OnApplicationFocus(bool hasFocus) {
    // The application may not come back after losing focus, so pending states are saved and
    // flushed now instead of waiting for the timer.
    if (!hasFocus && isSave_) {
        SaveNow();
        PlayerPrefsMgr::Flush();
    }
}

void TaskMgr::OnApplicationPause(bool paused) {
    if (paused && isSave_) {
        SaveNow();
        PlayerPrefsMgr::Flush();
    }
}

void TaskMgr::OnApplicationQuit() {
    if (isSave_) {
        SaveNow();
        PlayerPrefsMgr::Flush();
    }
}

// A new TaskType needs a case here: without one it falls through to "None", and Load logs each
// task that uses it as counting an unknown type.
const char* TaskTypeName(TaskType type) {
    switch (type) {
        case TaskType::None:
            return "None";
        case TaskType::LOOK_ADS_EVE_DAY:
            return "LOOK_ADS_EVE_DAY";
        case TaskType::SHARE_GAME_EVE_DAY:
            return "SHARE_GAME_EVE_DAY";
        case TaskType::COMPLETE_LV_EVE_DAY:
            return "COMPLETE_LV_EVE_DAY";
        case TaskType::USE_TOOLS_EVE_DAY:
            return "USE_TOOLS_EVE_DAY";
        case TaskType::CLAIM_COIN_EVE_DAY:
            return "CLAIM_COIN_EVE_DAY";
        case TaskType::COMPLETE_LV_I:
            return "COMPLETE_LV_I";
        case TaskType::COMPLETE_LV_SUPER:
            return "COMPLETE_LV_SUPER";
        case TaskType::ONLINE_TIME:
            return "ONLINE_TIME";
        case TaskType::LOCK_THEME:
            return "LOCK_THEME";
        case TaskType::USE_COIN:
            return "USE_COIN";
        case TaskType::USE_TIP:
            return "USE_TIP";
        case TaskType::USE_BOM:
            return "USE_BOM";
        case TaskType::USE_REFASH:
            return "USE_REFASH";
        case TaskType::USE_PASS:
            return "USE_PASS";
        case TaskType::LOOK_ADS:
            return "LOOK_ADS";
        case TaskType::COMPLETE_LV:
            return "COMPLETE_LV";
        case TaskType::CLEAR_BOM:
            return "CLEAR_BOM";
        case TaskType::CONTINUE:
            return "CONTINUE";
        case TaskType::COMPLETE_EVEDAY:
            return "COMPLETE_EVEDAY";
    }
    return "None";
}
