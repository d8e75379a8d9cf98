// The table loader: tab-separated text of titles, variable names and rows.
//
// Input: the text of one table, read as the game's two shipped tables and as a row with a member
// of every kind the loader converts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/Language.h"
#include "foundation/LanguageManager.h"
#include "foundation/LoadLocalTable.h"
#include "foundation/Sound.h"
#include "foundation/SoundManager.h"
#include "foundation/TableBase.h"

namespace {

enum class Tint { Red = 1, Green = 2, Blue = 7 };

class EveryKindRow : public TableBase {
  public:
    std::int32_t ID = 0;
    TableText Name;
    std::uint16_t Count = 0;
    std::uint8_t Small = 0;
    float Ratio = 0;
    double Weight = 0;
    Tint Colour = Tint::Red;

    int Key() const override { return ID; }
    static const std::vector<TableMember>& Members() {
        namespace m = table_member;
        static const std::vector<TableMember> members = {
            m::Int32("ID", &EveryKindRow::ID),
            m::Text("Name", &EveryKindRow::Name),
            m::UInt16("Count", &EveryKindRow::Count),
            m::UInt8("Small", &EveryKindRow::Small),
            m::Float("Ratio", &EveryKindRow::Ratio),
            m::Double("Weight", &EveryKindRow::Weight),
            m::Enum("Tint", "Colour", &EveryKindRow::Colour,
                    {{"Red", 1}, {"Green", 2}, {"Blue", 7}}),
        };
        return members;
    }
};

std::string g_text;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    LoadLocalTable::SetTextProvider(
        [](const std::string&) -> std::optional<std::string> { return g_text; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_text = fuzzsupport::Text(data, size);
    const TableRowType types[] = {
        LanguageManager::instance().GetTableType(),
        SoundManager::instance().GetTableType(),
        {"EveryKindRow", &EveryKindRow::Members(), [] { return std::make_unique<EveryKindRow>(); }},
    };
    for (const TableRowType& type : types) {
        LoadLocalTable::ProcessTable(type, "Fuzzed");
    }
    // A manager loads through the same provider and keeps its rows by key.
    LanguageManager::ResetInstance();
    LanguageManager::GetDatas();
    LanguageManager::GetSingleData(1);
    LanguageManager::GetSingleDataForChina("x");
    LanguageManager::ResetInstance();
    return 0;
}
