#pragma once

#include <vector>

#include "foundation/TableBase.h"
#include "foundation/TableBaseManager.h"

// A row of the "Task" table: one daily task or one step of an achievement chain.
class Task : public TableBase {
  public:
    static const std::vector<TableMember>& Members();

    int Key() const override { return ID; }

    std::int32_t ID = 0;
    TableText Name;
    TableText Desc;
    // The TaskType value, as a plain number.
    std::int32_t bType = 0;
    std::int32_t StarNum = 0;
    std::int32_t IsDaily = 0;
    std::int32_t Reward = 0;
    std::int32_t IntParams = 0;
    TableText StrParams;
    std::int32_t UICoexist = 0;
    std::int32_t lv = 0;
    TableText achievement;
};

// The "Task" table (assets/tables/Task.txt).
class TaskManager : public TableManagerOf<TaskManager, Task> {
  public:
    std::string GetTableName() const override { return "Task"; }
    TableRowType GetTableType() const override;
};
