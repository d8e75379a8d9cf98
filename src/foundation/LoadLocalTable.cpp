/*
 * Turns tab-separated text into row objects whose members are described by a TableRowType.
 * ProcessTable drives the work: it gets the text from the provider or the resources, cuts it into
 * lines, matches the names on the second line to members and builds one object per further line. A
 * filled cell with a matching member is converted by the member's type and passed to its assign
 * function. A missing or too short table gives no rows at all, while a bad cell is only logged and
 * the rest of its row is still read. The provider is the only state kept between calls.
 */
#include "foundation/LoadLocalTable.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

// The function-local static is built on first use, so the provider can also be set or read while
// other statics are still being initialised.
LoadLocalTable::TextProvider& Provider() {
    static LoadLocalTable::TextProvider provider;
    return provider;
}

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Plain decimal integers with an optional sign and surrounding spaces; no grouping.
template <class T>
std::optional<T> ParseInteger(std::string_view text, bool allowMinus) {
    text = Trim(text);
    // from_chars takes a minus but no plus, so the plus is removed here. Without the second sign
    // check "+-5" would be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return std::nullopt;
        }
    } else if (!allowMinus && !text.empty() && text.front() == '-') {
        // "-0" is still zero for an unsigned member; anything else is out of range.
        const std::string_view digits = text.substr(1);
        // "-0" and "-00" pass as zero, while a lone "-" and "-1" are refused.
        if (digits.empty() || digits.find_first_not_of('0') != std::string_view::npos) {
            return std::nullopt;
        }
        return T{0};
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Reading into the widest type first lets the range check below refuse a number instead of
    // wrapping it: 256 for a std::uint8_t gives none, not 0.
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // The whole text must be used up, so "12a" and "1,000" fail, as does a number too large even
    // for long long.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        value > static_cast<long long>(std::numeric_limits<T>::max())) {
        return std::nullopt;
    }
    return static_cast<T>(value);
}

// Decimal numbers with a point and an optional exponent, independent of the user's locale.
template <class T>
std::optional<T> ParseReal(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return engine::DecimalNumber<T>(text);
}

}  // namespace

void LoadLocalTable::SetTextProvider(TextProvider provider) {
    Provider() = std::move(provider);
}

// A provider that is set answers alone: when it returns none, the resources are not tried.
// Otherwise the shared resource text is copied, so the caller owns its string.
std::optional<std::string> LoadLocalTable::LoadTabelForLocal(const std::string& tableName) {
    if (Provider()) {
        return Provider()(tableName);
    }
    const std::shared_ptr<const std::string> text =
        engine::Resources::LoadText("tables/" + tableName);
    if (!text) {
        return std::nullopt;
    }
    return *text;
}

std::optional<std::string> LoadLocalTable::LoadTable(const std::string& tableName) {
    if (tableName.empty()) {
        return std::nullopt;
    }
    return LoadTabelForLocal(tableName);
}

bool LoadLocalTable::IsFilter(const std::string& tableName) {
    if (tableName.empty()) {
        engine::Log::Error("表名有问题");
        return true;
    }
    return false;
}

// The first two lines are titles and names, so three lines are the least that hold a row.
// ProcessTable relies on this check before it reads lines[1] and subtracts 2 from the unsigned
// line count.
bool LoadLocalTable::IsFilter(std::size_t lenght, const std::string& name) {
    if (lenght <= 2) {
        engine::Log::Error("表格文件行数错误，【1】属性名称【2】变量名称【3-...】值：" + name);
        return true;
    }
    return false;
}

// Either line-end character ends a piece and empty pieces are dropped. "a\r\nb\n\nc" therefore
// gives a, b and c, and blank lines count neither as rows nor in the row numbers of the error log.
std::vector<std::string> LoadLocalTable::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\n\r", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) {
            lines.emplace_back(text.substr(start, stop - start));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

// Unlike SplitLines this keeps empty pieces, because a cell is found by its position: "a\t\tb"
// gives three cells, and an empty line gives one empty cell.
std::vector<std::string> LoadLocalTable::SplitCells(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.emplace_back(line.substr(start));
            return cells;
        }
        cells.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::map<int, const TableMember*> LoadLocalTable::GetPropertyInfos(const std::string& fieldLine,
                                                                   const TableRowType& objType) {
    std::map<int, const TableMember*> infos;
    if (objType.members == nullptr) {
        return infos;
    }
    int column = 0;
    for (const std::string& name : SplitCells(fieldLine)) {
        if (name.empty()) {
            continue;
        }
        for (const TableMember& member : *objType.members) {
            if (member.name == name) {
                // The map points into the member list of objType, so that list must outlive the
                // map. Names must match exactly, and a name without a member gets no entry, which
                // leaves its cells unread.
                infos.emplace(column, &member);
                break;
            }
        }
        ++column;
    }
    return infos;
}

// Collapsing comes before stripping. The cell "say ""hi""" first becomes "say "hi"" and then loses
// its outer quotes, leaving say "hi" with the inner quotes intact.
std::string LoadLocalTable::UnquoteText(std::string valueStr) {
    if (valueStr.find("\"\"") != std::string::npos) {
        std::string collapsed;
        collapsed.reserve(valueStr.size());
        for (std::size_t i = 0; i < valueStr.size(); ++i) {
            collapsed.push_back(valueStr[i]);
            if (valueStr[i] == '"' && i + 1 < valueStr.size() && valueStr[i + 1] == '"') {
                ++i;
            }
        }
        valueStr = std::move(collapsed);
    }
    if (valueStr.size() >= 3 && valueStr.front() == '"' && valueStr.back() == '"') {
        valueStr = valueStr.substr(1, valueStr.size() - 2);
    }
    return valueStr;
}

std::optional<TableValue> LoadLocalTable::ParseValue(const TableMember& type,
                                                     const std::string& valueStr) {
    switch (type.type) {
        case TableMemberType::Enum: {
            const std::string_view name = Trim(valueStr);
            for (const auto& [valueName, value] : type.enumValues) {
                if (valueName == name) {
                    return TableValue{value};
                }
            }
            // A cell may also give the enum's number, but only one that belongs to a listed value;
            // other numbers are refused even if they fit the integer type.
            if (const auto number = ParseInteger<std::int32_t>(name, true)) {
                for (const auto& entry : type.enumValues) {
                    if (entry.second == *number) {
                        return TableValue{*number};
                    }
                }
            }
            return std::nullopt;
        }
        case TableMemberType::Int32:
            if (const auto v = ParseInteger<std::int32_t>(valueStr, true)) {
                return TableValue{*v};
            }
            return std::nullopt;
        case TableMemberType::UInt16:
            if (const auto v = ParseInteger<std::uint16_t>(valueStr, false)) {
                return TableValue{*v};
            }
            return std::nullopt;
        case TableMemberType::UInt8:
            if (const auto v = ParseInteger<std::uint8_t>(valueStr, false)) {
                return TableValue{*v};
            }
            return std::nullopt;
        case TableMemberType::Float:
            if (const auto v = ParseReal<float>(valueStr)) {
                return TableValue{*v};
            }
            return std::nullopt;
        case TableMemberType::Double:
            if (const auto v = ParseReal<double>(valueStr)) {
                return TableValue{*v};
            }
            return std::nullopt;
        // Text is not trimmed, so spaces around it stay part of the value, and this conversion
        // cannot fail.
        case TableMemberType::Text:
            return TableValue{UnquoteText(valueStr)};
    }
    return std::nullopt;
}

bool LoadLocalTable::ParsePropertyValue(TableBase& obj, const TableMember& fieldInfo,
                                        const std::string& valueStr) {
    const std::optional<TableValue> value = ParseValue(fieldInfo, valueStr);
    // A member without an assign function counts as a failure too, so ParseObject logs its filled
    // cells.
    if (!value || !fieldInfo.assign) {
        return false;
    }
    return fieldInfo.assign(obj, *value);
}

// Needs idx to be a valid line and create() to return an object, since neither is checked. The row
// is returned even when some of its cells failed.
std::unique_ptr<TableBase> LoadLocalTable::ParseObject(
    const TableRowType& TableStruct, const std::vector<std::string>& lines, std::size_t idx,
    const std::map<int, const TableMember*>& propertyInfos) {
    std::unique_ptr<TableBase> obj = TableStruct.create();
    const std::vector<std::string> cells = SplitCells(lines[idx]);
    for (const auto& [column, member] : propertyInfos) {
        const auto cell = static_cast<std::size_t>(column);
        // Short lines and empty cells are not errors: the member keeps the value that create()
        // gave it.
        if (cell >= cells.size() || cells[cell].empty()) {
            continue;
        }
        if (!ParsePropertyValue(*obj, *member, cells[cell])) {
            // Row and column are logged counting from 1, so the first value line, idx 2, appears
            // as Row=3.
            engine::Log::Error("表数据错误: Row=" + std::to_string(idx + 1) +
                               " Column=" + std::to_string(column + 1) + " Name=" + member->name +
                               " Want=" + member->typeName + " Get=" + cells[cell]);
        }
    }
    return obj;
}

std::optional<TableRows> LoadLocalTable::ProcessTable(const TableRowType& TableStruct,
                                                      const std::string& tableName) {
    if (IsFilter(tableName)) {
        return std::nullopt;
    }
    const std::optional<std::string> text = LoadTable(tableName);
    if (!text) {
        return std::nullopt;
    }
    const std::vector<std::string> lines = SplitLines(*text);
    if (IsFilter(lines.size(), tableName)) {
        return std::nullopt;
    }
    const std::map<int, const TableMember*> propertyInfos = GetPropertyInfos(lines[1], TableStruct);
    // Rows keep the order of the lines: five lines give three rows, with line index 2 landing in
    // rows[0].
    TableRows rows(lines.size() - 2);
    for (std::size_t idx = 2; idx < lines.size(); ++idx) {
        rows[idx - 2] = ParseObject(TableStruct, lines, idx, propertyInfos);
    }
    return rows;
}
