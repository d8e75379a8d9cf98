/*
 * Describes the "Task" table for loading: each column name is bound to the Task field that
 * receives it, and GetTableType passes this list on with a factory for empty rows.
 */
#include "economy/Task.h"

#include <memory>

const std::vector<TableMember>& Task::Members() {
    namespace m = table_member;
    // Static because GetTableType hands out its address, which must stay valid after the call.
    static const std::vector<TableMember> members = {
        m::Int32("ID", &Task::ID),
        m::Text("Name", &Task::Name),
        m::Text("Desc", &Task::Desc),
        m::Int32("bType", &Task::bType),
        m::Int32("StarNum", &Task::StarNum),
        m::Int32("IsDaily", &Task::IsDaily),
        m::Int32("Reward", &Task::Reward),
        m::Int32("IntParams", &Task::IntParams),
        m::Text("StrParams", &Task::StrParams),
        m::Int32("UICoexist", &Task::UICoexist),
        m::Int32("lv", &Task::lv),
        m::Text("achievement", &Task::achievement),
    };
    return members;
}

TableRowType TaskManager::GetTableType() const {
    return {"Task", &Task::Members(), [] { return std::make_unique<Task>(); }};
}
