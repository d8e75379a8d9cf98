#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TableBase.h"

// Turns the tab-separated text of one table into typed rows. Line 1 holds titles for people, line 2
// the variable names, every further line one row.
class LoadLocalTable {
  public:
    using TextProvider = std::function<std::optional<std::string>(const std::string& tableName)>;

    // The rows of the table, one per value line, or none if the name is empty, its text is
    // missing or it has fewer than three lines.
    static std::optional<TableRows> ProcessTable(const TableRowType& TableStruct,
                                                 const std::string& tableName);

    // The table's text, or none for an empty name or a table without text.
    static std::optional<std::string> LoadTable(const std::string& tableName);

    // True, after logging, for an empty or missing name.
    static bool IsFilter(const std::string& tableName);
    // True, after logging, when a table has too few lines to hold a row.
    static bool IsFilter(std::size_t lenght, const std::string& name);

    static std::vector<std::string> SplitLines(std::string_view text);
    static std::vector<std::string> SplitCells(std::string_view line);

    // Column index to member, built from the line of variable names.
    static std::map<int, const TableMember*> GetPropertyInfos(const std::string& fieldLine,
                                                              const TableRowType& objType);

    static std::unique_ptr<TableBase> ParseObject(
        const TableRowType& TableStruct, const std::vector<std::string>& lines, std::size_t idx,
        const std::map<int, const TableMember*>& propertyInfos);

    // Converts and assigns one cell; false when the cell cannot become the member's value.
    static bool ParsePropertyValue(TableBase& obj, const TableMember& fieldInfo,
                                   const std::string& valueStr);

    static std::optional<TableValue> ParseValue(const TableMember& type,
                                                const std::string& valueStr);

    // The quote rules of text cells: doubled quotes become one, then enclosing quotes of a cell of
    // at least three characters are removed.
    static std::string UnquoteText(std::string valueStr);

    // The text of the named table as the game ships it.
    static std::optional<std::string> LoadTabelForLocal(const std::string& tableName);

    // Where table texts come from: by default the resource "tables/<name>"
    // (assets/tables/<name>.txt). Tests put their own texts in place and restore the default with
    // an empty provider.
    static void SetTextProvider(TextProvider provider);
};
