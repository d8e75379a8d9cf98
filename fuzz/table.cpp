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
#include "support/EveryKindRow.h"

namespace {

using testsupport::EveryKindRow;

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
