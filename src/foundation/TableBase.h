#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A text cell of a table. An empty cell leaves a text member without a string, which callers can
// tell apart from a cell that held an empty string after quote handling.
using TableText = std::optional<std::string>;

// The kinds of member a row can expose to the loader; the kind picks the conversion of a cell.
enum class TableMemberType { Enum, Int32, UInt16, UInt8, Float, Double, Text };

// A converted cell, ready to be assigned to a member. Enumerations arrive as their numeric value.
using TableValue =
    std::variant<std::int32_t, std::uint16_t, std::uint8_t, float, double, std::string>;

class TableBase;

// One member of a row class as the loader sees it: its name (the variable name of a column), its
// declared type and how to assign a converted value. An assignment that cannot take the value
// returns false and leaves the member as it was.
struct TableMember {
    std::string name;
    TableMemberType type = TableMemberType::Text;
    std::string typeName;
    // Names and values of an enumeration member.
    std::vector<std::pair<std::string, std::int32_t>> enumValues;
    std::function<bool(TableBase& row, const TableValue& value)> assign;
};

// The base of every table row.
class TableBase {
  public:
    virtual ~TableBase() = default;
    virtual int Key() const = 0;
};

// What a manager hands to the loader: the row class's name, its members in the order the loader
// matches them (properties before fields) and a way to make an empty row.
struct TableRowType {
    std::string name;
    const std::vector<TableMember>* members = nullptr;
    std::function<std::unique_ptr<TableBase>()> create;
};

using TableRows = std::vector<std::unique_ptr<TableBase>>;

// Helpers with which a row class lists its members.
namespace table_member {

template <class Row, class T>
bool AssignIf(TableBase& row, const TableValue& value, T Row::*field) {
    const T* v = std::get_if<T>(&value);
    if (v == nullptr) {
        return false;
    }
    static_cast<Row&>(row).*field = *v;
    return true;
}

template <class Row>
TableMember Int32(std::string name, std::int32_t Row::*field) {
    return {std::move(name),
            TableMemberType::Int32,
            "Int32",
            {},
            [field](TableBase& row, const TableValue& v) { return AssignIf(row, v, field); }};
}

template <class Row>
TableMember UInt16(std::string name, std::uint16_t Row::*field) {
    return {std::move(name),
            TableMemberType::UInt16,
            "UInt16",
            {},
            [field](TableBase& row, const TableValue& v) { return AssignIf(row, v, field); }};
}

template <class Row>
TableMember UInt8(std::string name, std::uint8_t Row::*field) {
    return {std::move(name),
            TableMemberType::UInt8,
            "Byte",
            {},
            [field](TableBase& row, const TableValue& v) { return AssignIf(row, v, field); }};
}

template <class Row>
TableMember Float(std::string name, float Row::*field) {
    return {std::move(name),
            TableMemberType::Float,
            "Single",
            {},
            [field](TableBase& row, const TableValue& v) { return AssignIf(row, v, field); }};
}

template <class Row>
TableMember Double(std::string name, double Row::*field) {
    return {std::move(name),
            TableMemberType::Double,
            "Double",
            {},
            [field](TableBase& row, const TableValue& v) { return AssignIf(row, v, field); }};
}

template <class Row>
TableMember Text(std::string name, TableText Row::*field) {
    return {std::move(name),
            TableMemberType::Text,
            "String",
            {},
            [field](TableBase& row, const TableValue& v) {
                const std::string* s = std::get_if<std::string>(&v);
                if (s == nullptr) {
                    return false;
                }
                static_cast<Row&>(row).*field = *s;
                return true;
            }};
}

template <class Row, class E>
TableMember Enum(std::string name, std::string typeName, E Row::*field,
                 std::vector<std::pair<std::string, std::int32_t>> values) {
    return {std::move(name), TableMemberType::Enum, std::move(typeName), std::move(values),
            [field](TableBase& row, const TableValue& v) {
                const std::int32_t* n = std::get_if<std::int32_t>(&v);
                if (n == nullptr) {
                    return false;
                }
                static_cast<Row&>(row).*field = static_cast<E>(*n);
                return true;
            }};
}

}  // namespace table_member
