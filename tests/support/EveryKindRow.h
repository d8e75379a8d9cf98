#pragma once

#include <cstdint>
#include <vector>

#include "foundation/TableBase.h"

namespace testsupport {

enum class Colour { Red = 1, Green = 2, Blue = 7 };

// A table row with a member of every kind the loader converts; the loader's tests and the table
// fuzz target share it.
class EveryKindRow : public TableBase {
  public:
    static const std::vector<TableMember>& Members() {
        namespace m = table_member;
        static const std::vector<TableMember> members = {
            m::Int32("ID", &EveryKindRow::ID),
            m::Text("Name", &EveryKindRow::Name),
            m::UInt16("Count", &EveryKindRow::Count),
            m::UInt8("Small", &EveryKindRow::Small),
            m::Float("Ratio", &EveryKindRow::Ratio),
            m::Double("Weight", &EveryKindRow::Weight),
            m::Enum("Tint", "Colour", &EveryKindRow::Tint, {{"Red", 1}, {"Green", 2}, {"Blue", 7}}),
        };
        return members;
    }
    int Key() const override { return ID; }

    std::int32_t ID = 0;
    TableText Name;
    std::uint16_t Count = 0;
    std::uint8_t Small = 0;
    float Ratio = 0;
    double Weight = 0;
    Colour Tint{};
};

}  // namespace testsupport
