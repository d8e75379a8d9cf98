#pragma once

#include <string>
#include <string_view>

// The platform's name of the device language ("English", "Korean", "ChineseTraditional", "Dutch",
// …, "Unknown"), taken from the user's locale (LC_ALL, then LC_MESSAGES, then LANG).
std::string DeviceLanguageName();

// The language name of a POSIX locale such as "pt_BR.UTF-8" or "zh_TW"; "Unknown" when it names
// no language ("C", "POSIX", empty).
std::string LanguageNameFromLocale(std::string_view locale);
