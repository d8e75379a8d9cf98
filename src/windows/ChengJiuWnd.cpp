/*
 * Fills the achievement list of a window. ChengjiuInit fetches the task rows, InitUnit merges rows
 * with the same achievement name into one group, and ShowList draws one item per group.
 * SetValueMax works out a group's level and its next target, which ShowList reads from _CjData by
 * index, so the groups must be built before the list gets its item count.
 */
#include "windows/ChengJiuWnd.h"

#include "economy/TaskMgr.h"
#include "platform/engine/Config.h"
#include "platform/ui/Direction.h"
#include "platform/ui/WindowKit.h"
#include "windows/TaskTexts.h"

const std::map<int, std::string> ChengJiuWnd::_Names = {
    {static_cast<int>(TaskType::COMPLETE_LV_I), "扬帆起航"},
    {static_cast<int>(TaskType::COMPLETE_LV_SUPER), "超人"},
    {static_cast<int>(TaskType::ONLINE_TIME), "时光旅行"},
    {static_cast<int>(TaskType::LOCK_THEME), "图鉴大师"},
    {static_cast<int>(TaskType::USE_COIN), "大富翁"},
    {static_cast<int>(TaskType::USE_TIP), "有如神助"},
    {static_cast<int>(TaskType::USE_BOM), "轰炸机"},
    {static_cast<int>(TaskType::USE_REFASH), "取巧之路"},
    {static_cast<int>(TaskType::USE_PASS), "终结者"},
    {static_cast<int>(TaskType::LOOK_ADS), "广告之王"},
    {static_cast<int>(TaskType::COMPLETE_LV), "成长之路"},
    {static_cast<int>(TaskType::CLEAR_BOM), "天生高手"},
    {static_cast<int>(TaskType::CONTINUE), "复仇者"},
    {static_cast<int>(TaskType::COMPLETE_EVEDAY), "开拓者"},
};

// Unlisted types get a reference to a static empty string, so the result stays valid after the
// call.
const std::string& ChengJiuWnd::Name(TaskType type) {
    static const std::string none;
    auto it = _Names.find(static_cast<int>(type));
    return it == _Names.end() ? none : it->second;
}

// Empty when the type has no entry in _Names or the configuration lacks its key.
std::string ChengJiuWnd::ServiceId(TaskType type) {
    if (Name(type).empty()) {
        return {};
    }
    const std::string key = std::string("games.achievement.") + TaskTypeName(type);
    return engine::Config::Has(key) ? engine::Config::String(key) : std::string();
}

void ChengJiuWnd::ChengjiuInit(ui::GComponent* Wnd) {
    _List = ui::Get<ui::GList>(Wnd, "dipanel.chengjiulist");
    TaskMgr::GetAllChengjiu(0, _SelectData);
    InitUnit();
    if (_List != nullptr) {
        _List->itemRenderer([this](int index, ui::GObject* item) { ShowList(index, item); });
        _List->numItems(static_cast<int>(_CjData.size()));
    }
}

void ChengJiuWnd::InitUnit() {
    _CjData.clear();
    // The achievement furthest on comes first: groups appear in the order of the sorted rows.
    for (const TaskData* row : _SelectData) {
        if (!row->achievement.empty()) {
            HaveData(*row);
        }
    }
}

// A group is added only when no name matches, so names in _CjData are unique and at most one group
// takes the row.
void ChengJiuWnd::HaveData(const TaskData& row) {
    bool matched = false;
    for (ChengjiuUnit& group : _CjData) {
        if (group._Name == row.achievement) {
            SetValueMax(group, row);
            matched = true;
        }
    }
    if (!matched) {
        _CjData.emplace_back();
        SetValueMax(_CjData.back(), row);
    }
}

// Counts the targets reached in _Light and keeps the lowest unreached one as the next goal,
// whatever order the rows come in. With targets 10, 50 and 100 and a progress of 60 on each row,
// _Light becomes 2 and the bar shows 60 of 100.
void ChengJiuWnd::SetValueMax(ChengjiuUnit& group, const TaskData& row) {
    group._Type = row.bType;
    group._Name = row.achievement;
    const int progress = TaskMgr::GetStatus(row._ID).Params();
    if (progress >= row.IntParams) {
        group._Light += 1;
    } else if (row.IntParams < group._MaxValue) {
        group._Value = progress;
        group._MaxValue = row.IntParams;
    }
}

void ChengJiuWnd::ShowList(int index, ui::GObject* object) {
    auto* item = dynamic_cast<ui::GButton*>(object);
    if (item == nullptr || index < 0 || index >= static_cast<int>(_CjData.size())) {
        return;
    }
    const ChengjiuUnit& group = _CjData[static_cast<std::size_t>(index)];
    item->name(std::string("achievement_") + TaskTypeName(group._Type));
    const bool rtl = task_texts::RightToLeft();
    ui::ApplyDirection(item, rtl);
    item->enabled(group._Light > 0);
    if (ui::Controller* lv = ui::GetController(item, "lv")) {
        // Levels beyond the last page stay on it: with four pages, a _Light of 5 selects page 3.
        lv->selectedIndex(std::min(group._Light, lv->pageCount() - 1));
    }
    item->icon("ui://Game/" + group._Name);
    if (task_texts::Has(group._Name)) {
        item->title(task_texts::Text(group._Name));
    } else {
        task_texts::Text(group._Name);  // logs the missing row; the title stays
    }
    // INT_MAX means no unreached target has replaced it, so the group is complete. The bar then
    // shows 1 of 1 and the count is blank, which keeps INT_MAX off the screen.
    const bool done = group._MaxValue == INT_MAX;
    if (auto* bar = ui::Get<ui::GProgressBar>(item, "bar")) {
        bar->reverse(rtl);
        bar->max(done ? 1 : group._MaxValue);
        bar->value(done ? 1 : group._Value);
    }
    if (ui::Controller* finished = item->FindController("done")) {
        finished->selectedIndex(done ? 1 : 0);
    }
    if (auto* count = ui::Find<ui::GObject>(item, "count")) {
        count->text(done ? std::string()
                         : std::to_string(group._Value) + "/" + std::to_string(group._MaxValue));
    }
}
