#pragma once

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "economy/TaskType.h"

namespace ui {
class GComponent;
class GList;
class GObject;
}  // namespace ui

struct TaskData;

// One achievement: how many of its steps are reached and the progress towards the lowest step
// not reached yet (both the largest int once every step is reached).
struct ChengjiuUnit {
    std::string _Name;
    int _Light = 0;
    int _MaxValue = INT_MAX;
    int _Value = INT_MAX;
    TaskType _Type = TaskType::None;
};

// The achievements page of the task window: one item per achievement of the task table, lit by
// the steps reached, with its icon, title and progress.
class ChengJiuWnd {
  public:
    void ChengjiuInit(ui::GComponent* Wnd);
    void InitUnit();
    void HaveData(const TaskData& row);
    static void SetValueMax(ChengjiuUnit& group, const TaskData& row);
    void ShowList(int index, ui::GObject* object);

    // The achievement's title key (and icon name) of a task type; empty for plain tasks.
    static const std::string& Name(TaskType type);
    // The games service's identifier of the achievement of a task type, from the configuration;
    // empty when it has none.
    static std::string ServiceId(TaskType type);

    std::vector<const TaskData*> _SelectData;
    std::vector<ChengjiuUnit> _CjData;
    ui::GList* _List = nullptr;
    static const std::map<int, std::string> _Names;
};
