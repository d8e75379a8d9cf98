/*
 * Finds a row by its Chinese key and picks the text of the current language.
 */
#include "windows/TaskTexts.h"

#include "foundation/Language.h"
#include "foundation/LanguageManager.h"
#include "platform/engine/Log.h"
#include "services/AppParam.h"

namespace task_texts {

std::string Text(const std::string& key) {
    if (const Language* row = LanguageManager::GetSingleDataForChina(key)) {
        const std::string& text = row->Item(AppParam::Lge());
        // An empty text counts as missing and falls through to the key.
        if (!text.empty()) {
            return text;
        }
    }
    engine::Log::Error("task texts: the Language table has no text for \"" + key + "\" in " +
                       AppParam::Lge());
    return key;
}

// Tests the row alone, so it can be true where Text still falls back.
bool Has(const std::string& key) {
    return LanguageManager::GetSingleDataForChina(key) != nullptr;
}

bool RightToLeft() {
    return AppParam::Lge() == "Arabic";
}

}  // namespace task_texts
