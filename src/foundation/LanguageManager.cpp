/*
 * Describes the "Language" table to the table loader and finds its rows by their Simplified
 * Chinese text; the instance is registered for the static reset.
 */
#include "foundation/LanguageManager.h"

#include <memory>

#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        &LanguageManager::ResetInstance);

}  // namespace

TableRowType LanguageManager::GetTableType() const {
    return {"Language", &Language::Members(), [] { return std::make_unique<Language>(); }};
}

Language* LanguageManager::GetSingleDataForChina(const std::string& china) {
    for (Language* row : GetDatas()) {
        // The first test keeps an absent text from being dereferenced; of duplicates, the first
        // row wins.
        if (row->ChineseSimplified && *row->ChineseSimplified == china) {
            return row;
        }
    }
    return nullptr;
}
