/*
 * Supplies the interface language names, the description of the table's columns, and the choice of
 * a row's text by language name. Names, Members and Column each spell the languages out, so an
 * added language must go into all three.
 */
#include "foundation/Language.h"

const std::array<std::string, 10>& Language::Names() {
    static const std::array<std::string, 10> names = {
        "English", "ChineseSimplified", "ChineseTraditional", "Russian",
        "French",  "Spanish",           "Japanese",           "Arabic",
        "Korean",  "Portuguese"};
    return names;
}

// The comparison is exact and case-sensitive: "French" is a name, "french" is not.
bool Language::IsName(std::string_view name) {
    for (const std::string& n : Names()) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// Pairs each column name with the field that holds it. The list is built on the first call and
// shared afterwards.
const std::vector<TableMember>& Language::Members() {
    namespace m = table_member;
    static const std::vector<TableMember> members = {
        m::Int32("ID", &Language::ID),
        m::Text("English", &Language::English),
        m::Text("ChineseSimplified", &Language::ChineseSimplified),
        m::Text("ChineseTraditional", &Language::ChineseTraditional),
        m::Text("Russian", &Language::Russian),
        m::Text("French", &Language::French),
        m::Text("Spanish", &Language::Spanish),
        m::Text("Japanese", &Language::Japanese),
        m::Text("Arabic", &Language::Arabic),
        m::Text("Korean", &Language::Korean),
        m::Text("Portuguese", &Language::Portuguese),
    };
    return members;
}

const TableText& Language::Column(std::string_view v) const {
    if (v == "ChineseSimplified")
        return ChineseSimplified;
    if (v == "ChineseTraditional")
        return ChineseTraditional;
    if (v == "Russian")
        return Russian;
    if (v == "French")
        return French;
    if (v == "Spanish")
        return Spanish;
    if (v == "Japanese")
        return Japanese;
    if (v == "Arabic")
        return Arabic;
    if (v == "Korean")
        return Korean;
    if (v == "Portuguese")
        return Portuguese;
    // Reached for "English" and for unknown names alike, so a caller cannot tell a fallback from a
    // real match.
    return English;
}

const std::string& Language::Item(std::string_view v) const {
    // Static, because the function returns a reference that must outlive the call when the cell
    // has no text.
    static const std::string none;
    const TableText& text = Column(v);
    return text ? *text : none;
}
