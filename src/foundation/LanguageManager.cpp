/*
 * Describes the Language table to its base manager and finds rows by a linear scan, skipping those
 * without a Simplified Chinese text.
 */
#include "foundation/LanguageManager.h"

#include <memory>

TableRowType LanguageManager::GetTableType() const {
    return {"Language", &Language::Members(), [] { return std::make_unique<Language>(); }};
}

Language* LanguageManager::GetSingleDataForChina(const std::string& china) {
    for (Language* row : GetDatas()) {
        if (row->ChineseSimplified && *row->ChineseSimplified == china) {
            return row;
        }
    }
    return nullptr;
}
