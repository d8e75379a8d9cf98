#pragma once

#include <optional>
#include <string>

#include "foundation/TableBase.h"

// The manager's entry into the loader: loads a table with the row class a manager names.
class TabelLoadData {
  public:
    static std::optional<TableRows> ProcessTable(const TableRowType& TableStruct,
                                                 const std::string& tableName);
};
