/*
 * Maps the user's locale to a language name. DeviceLanguageName picks the environment variable;
 * LanguageNameFromLocale lower-cases its text, cuts out the language code and looks that up, with
 * Chinese decided separately by country or script. A code that matches nothing gives "Unknown".
 */
#include "app/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::string LanguageNameFromLocale(std::string_view locale) {
    // "ll_CC.charset@modifier": the language, then the country, then the script modifier.
    const std::string whole = Lower(locale);
    // "pt_BR.UTF-8" becomes "pt_br.utf-8", is cut at position 2 and gives "pt"; without a
    // separator the whole text is the code.
    const std::size_t end = whole.find_first_of("_-.@");
    const std::string lang = whole.substr(0, end);
    if (lang == "zh") {
        // The country and script come after the cut, so the whole locale is searched:
        // "zh_TW.UTF-8" is traditional, "zh_CN" and a bare "zh" are simplified.
        const bool traditional =
            whole.find("_tw") != std::string::npos || whole.find("_hk") != std::string::npos ||
            whole.find("_mo") != std::string::npos || whole.find("hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    static const std::pair<const char*, const char*> names[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},     {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},  {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},    {"el", "Greek"},
        {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"}, {"id", "Indonesian"},
        {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},    {"lv", "Latvian"},
        {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"}, {"no", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},
        {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
    };
    for (const auto& [code, name] : names) {
        if (lang == code) {
            return name;
        }
    }
    return "Unknown";
}

std::string DeviceLanguageName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides, even when it names no language:
        // LC_ALL=C gives "Unknown" although LANG is "ko_KR.UTF-8".
        if (value != nullptr && *value != '\0') {
            return LanguageNameFromLocale(value);
        }
    }
    return "Unknown";
}
