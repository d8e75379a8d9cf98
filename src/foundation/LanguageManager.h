#pragma once

#include <string>

#include "foundation/Language.h"
#include "foundation/TableBaseManager.h"

// The "Language" table: titles and descriptions of tasks and achievements, found by their
// Simplified Chinese text.
class LanguageManager : public TableManagerOf<LanguageManager, Language> {
  public:
    std::string GetTableName() const override { return "Language"; }
    TableRowType GetTableType() const override;

    // The first row, in table order, whose Simplified Chinese text is exactly `china`; nullptr if
    // none is.
    static Language* GetSingleDataForChina(const std::string& china);
};
