/*
 * Loads rows on demand and finds them by key. A key lookup first goes through _GetData, which
 * fills array and then the map. The map holds positions in array, so both must change together.
 */
#include "foundation/TableBaseManager.h"

#include "foundation/TabelLoadData.h"

const TableRows* TableBaseManager::_GetData() {
    if (!Open()) {
        return nullptr;
    }
    // A table loaded with no rows also stops here.
    if (array) {
        return &*array;
    }
    array = TabelLoadData::ProcessTable(GetTableType(), GetTableName());
    SetDataMap();
    return array ? &*array : nullptr;
}

void TableBaseManager::SetDataMap() {
    if (!array || array->empty()) {
        return;
    }
    mKeyItemMap = {};
    mKeyItemMap.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        // The last duplicate wins: keys 5, 7, 5 leave 5 at position 2.
        mKeyItemMap[(*array)[i]->Key()] = i;
    }
}

TableBase* TableBaseManager::_GetSingleData(int key) {
    if (!Open()) {
        return nullptr;
    }
    if (_GetData() == nullptr) {
        return nullptr;
    }
    const auto it = mKeyItemMap.find(key);
    if (it == mKeyItemMap.end()) {
        return nullptr;
    }
    return (*array)[it->second].get();
}
