/*
 * Passes a manager's request straight to LoadLocalTable and returns its rows or empty result
 * unchanged.
 */
#include "foundation/TabelLoadData.h"

#include "foundation/LoadLocalTable.h"

std::optional<TableRows> TabelLoadData::ProcessTable(const TableRowType& TableStruct,
                                                     const std::string& tableName) {
    return LoadLocalTable::ProcessTable(TableStruct, tableName);
}
