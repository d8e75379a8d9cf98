#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TableBase.h"

// A row of the "Language" table: one task or achievement text in every interface language.
class Language : public TableBase {
  public:
    // The ten interface languages in their fixed order; the order of the table's columns too.
    static const std::array<std::string, 10>& Names();
    static bool IsName(std::string_view name);
    static const std::vector<TableMember>& Members();

    int Key() const override { return ID; }

    // The text in language v; English for "English" and for every name that is not one of the ten.
    // A cell left empty in the table gives the empty string.
    const std::string& Item(std::string_view v) const;
    const TableText& Column(std::string_view v) const;

    std::int32_t ID = 0;
    TableText English;
    TableText ChineseSimplified;
    TableText ChineseTraditional;
    TableText Russian;
    TableText French;
    TableText Spanish;
    TableText Japanese;
    TableText Arabic;
    TableText Korean;
    TableText Portuguese;
};
