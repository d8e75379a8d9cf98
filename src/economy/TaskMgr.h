#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/TaskCounter.h"
#include "economy/TaskType.h"
#include "foundation/OrderedMap.h"
#include "platform/engine/Component.h"

// One task definition: a daily task or one step of an achievement chain.
struct TaskData {
    int _ID = 0;
    // Keys of the Language table (its Simplified Chinese text); the description's translation
    // may carry "{0}" for the target.
    std::string _Name;
    std::string _Desc;
    TaskType bType = TaskType::None;
    int StarNum = 0;
    int IsDaily = 0;
    // Coins paid on claiming; 0 or less pays nothing.
    int Reward = 0;
    // The target count.
    int IntParams = 0;
    std::string StrParams;
    int _UICoexist = 0;
    // The step number within its achievement.
    int lv = 0;
    // The achievement's title key; empty for tasks outside achievements.
    std::string achievement;

    // count ÷ target of the task's current state; a target of 0 or less counts as done.
    float Ratio() const;
    // Negative when this task comes first in the lists: the higher ratio first.
    int CompareTo(const TaskData& other) const;
};

// One task's saved state. The count and the claim mark the task data unsaved; a non-zero count
// stamps the local calendar day (YYYYMMDD) it was made on.
class TaskStatus {
  public:
    int _ID = 0;
    int _Parms = 0;
    int _Sum = 0;
    bool _Claimed = false;
    int _Time = 0;

    int Params() const { return _Parms; }
    void Params(int value);
    bool Claimed() const { return _Claimed; }
    void Claimed(bool value);
    // Back to unclaimed and zero, without marking the data unsaved.
    void Reset();

    bool operator==(const TaskStatus&) const = default;
};

// The daily tasks and achievement chains: counts every event the game reports through the task
// counter seam, keeps the red-dot flag, restarts the daily tasks on each local calendar day and
// keeps the progress as JSON under "Task" in the preference store (written at most once a minute
// of play, and at once when the application quits, pauses or loses focus).
class TaskMgr : public engine::Component, public ITaskCounter {
  public:
    // Seconds between two saves while changes wait; seconds after the start of the first check.
    static constexpr float kSaveEvery = 60;
    static constexpr float kFirstCheck = 10;

    // The local calendar day as YYYYMMDD. The default reads the system clock in local time;
    // tests put their own.
    using DayClock = std::function<int()>;
    static void SetDayClock(DayClock clock);
    static int Today();
    // The local day of a Unix time, as YYYYMMDD.
    static int LocalDay(long long unixSeconds);

    // Called whenever a task reaches its target exactly through an event (and again by a check
    // for tasks standing at their target): the completion tip, with the task's step and type.
    using TipHandler = std::function<void(int lv, TaskType type)>;
    static void SetTipHandler(TipHandler handler);

    static TaskMgr* inst() { return inst_; }

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // ITaskCounter: what the wallet, the themes, the level logic and the windows report.
    void Complete(TaskType t, int v, bool change) override;
    void CompleteLv(int v) override;
    // What Complete does, without a manager object (the manager's state is the process's).
    static void Count(TaskType t, int v, bool change);
    static void CompleteLookAds();
    static void CompleteTool(TaskType t);

    // The state of task number index, created (zero) if it has none.
    static TaskStatus& GetStatus(int index);
    // The daily reset, then the red-dot flag recomputed from every task.
    static void CheckRed();
    // Fills list with the tasks of a page (IsDaily 0 or 1; -1 both): per type the first unclaimed
    // definition, highest progress first. Returns how many of them are claimable.
    static int GetDatas(int page, std::vector<const TaskData*>& _SelectDatas);
    // Fills list with the daily tasks claimed today, in table order (after the daily reset, so a
    // new day gives none).
    static void GetClaimedToday(std::vector<const TaskData*>& list);
    // Every definition, highest progress first. Returns 0.
    static int GetAllChengjiu(int page, std::vector<const TaskData*>& _SelectDatas);
    // Marks the task claimed and returns the coins to pay (0 when it is not claimable, was
    // already claimed, or pays nothing), so a reward is paid once however often this is asked.
    static int Claim(int id);
    // A payment's one write: the task states go into the cache now if they changed (their own
    // save may be a minute away), then every pending value is committed as one transaction
    // (PlayerPrefsMgr::Commit). Call it right after the coins and the payment's mark are set.
    static std::uint64_t CommitPayment();
    // Whether the task is claimable: its count reached the target and it is not claimed.
    static bool IsClaimable(int id);

    static const std::vector<TaskData>& _Data() { return data_; }
    static const TaskData* Find(int id);
    static bool _IsRed() { return isRed_; }
    static bool _IsSave() { return isSave_; }
    static void MarkUnsaved() { isSave_ = true; }
    // Writes the states under "Task" now.
    static void Save();
    // The states as stored.
    static std::string ToJson();

    // Reads the definitions from the "Task" table and the states from the store, as a start does.
    static void Load();
    // Replaces the definitions (tests; the table is read by Load).
    static void SetDefinitions(std::vector<TaskData> data);
    // Forgets definitions, states and flags, as a new process would start.
    static void ResetForTests();

  private:
    // The red dot lights when some task has reached its target and waits to be claimed.
    static void RecomputeRed();
    static void LoginResetOnlineTime();
    static void ResetDaily();
    static void AddParams(const TaskData& data, TaskStatus& status, int value, bool change);
    static void RedStatus(const TaskStatus& status, const TaskData& data, bool CompleteTask);
    static bool RemoveDuplication(const std::vector<const TaskData*>& _datas, const TaskData& _d);
    static void ReadStates(const std::string& text);
    // A new day since the last look: the daily tasks start again.
    static void NoteDay();
    static void Sort(std::vector<const TaskData*>& list);
    void SaveNow();

    static inline TaskMgr* inst_ = nullptr;
    static inline std::vector<TaskData> data_;
    static inline OrderedMap<int, TaskStatus> status_;
    static inline bool isSave_ = false;
    static inline bool isRed_ = false;
    static inline int day_ = 0;
    static inline DayClock dayClock_;
    static inline TipHandler tip_;

    float _SaveTime = kSaveEvery;
    float firstCheck_ = kFirstCheck;
};

// The name of a task type as the configuration and the automation interface write it
// ("USE_BOM"); "None" for values that name no type.
const char* TaskTypeName(TaskType type);
