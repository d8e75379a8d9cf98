/*
 * Routes the native side's answers to handlers and settles two start-up facts, the interface
 * language and the notch height. The constructor ties message names to methods, so answers arrive
 * later by name. The language is resolved lazily and cached, while the notch text is split, parsed
 * and handed to InitScreen, whose first call wins.
 */
#include "services/ISDKUtils.h"

#include <charconv>
#include <vector>

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "services/AppParam.h"

const OrderedMap<std::string, int>& ISDKUtils::Fonts() {
    static const OrderedMap<std::string, int> fonts = {
        {"English", 0}, {"ChineseSimplified", 1}, {"ChineseTraditional", 2}, {"Russian", 3},
        {"French", 4},  {"Spanish", 5},           {"Japanese", 6},           {"Arabic", 7},
        {"Korean", 8},  {"Portuguese", 9}};
    return fonts;
}

ISDKUtils::ISDKUtils() {
    // The lambdas hold this and call virtual methods when a message arrives, so registering them
    // here in the base constructor still reaches the derived overrides.
    RegisterMessage("GetFitHeight", [this](const std::string& s) { GetFitHeight(s); });
    RegisterMessage("ResultCountryCode", [this](const std::string& s) { ResultCountryCode(s); });
    RegisterMessage("SignInfo", [this](const std::string& s) { SignInfo(s); });
    RegisterMessage("AnalyticsSignInfo", [this](const std::string& s) { AnalyticsSignInfo(s); });
    RegisterMessage("ResultOsVersion", [this](const std::string& s) { ResultOsVersion(s); });
}

std::string ISDKUtils::DeviceLanguage() const {
    return engine::Application::systemLanguage();
}

std::string ISDKUtils::GetLanguage() {
    if (!language.empty()) {
        return language;
    }
    const std::string stored = PlayerPrefsMgr::GetString(Keys::lge);
    if (!stored.empty()) {
        if (Fonts().contains(stored)) {
            language = stored;
            return language;
        }
        // A damaged or foreign value must not leave the texts without a language.
        engine::Log::Error("stored interface language \"" + stored + "\" is not supported");
    }
    // A device language outside Fonts, such as "German", gives "English". Only the cache is set,
    // so a later run looks at the device language again.
    const std::string device = DeviceLanguage();
    language = Fonts().contains(device) ? device : "English";
    return language;
}

void ISDKUtils::SetLanguage(const std::string& key) {
    if (!Fonts().contains(key)) {
        engine::Log::Error("interface language \"" + key + "\" is not supported");
        return;
    }
    language = key;
    PlayerPrefsMgr::SetString(Keys::lge, key);
}

namespace {

// Empty fields are kept: "a||5" gives "a", "" and "5", and an empty text gives one empty field.
// For the last field at is npos, and substr cuts the oversized count at the end of the text.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto at = text.find(sep, from);
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos) {
            return parts;
        }
        from = at + 1;
    }
}

}  // namespace

void ISDKUtils::GetFitHeight(const std::string& str) {
    const auto fields = Split(str, '|');
    if (fields.size() < 3) {
        engine::Log::Warning("notch answer \"" + str + "\" has fewer than three fields; ignored");
        return;
    }
    const std::string& text = fields[2];
    int fit = 0;
    // The whole field must be digits: "88" gives 88, while "88px" stops early and "" or an
    // overflowing number sets ec, so each of these ends as 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fit);
    if (ec != std::errc() || end != text.data() + text.size() || fit < 0) {
        // A notch cannot be negative or unreadable; the screen is laid out without one.
        engine::Log::Error("notch height \"" + text +
                           "\" is not a whole number of pixels; 0 is used");
        fit = 0;
    }
    engine::Log::Info("高度适配:" + str);
    InitScreen(fit);
}

void ISDKUtils::InitScreen(int fit) {
    if (isInitScreen) {
        return;
    }
    // Set before the callback, so a nested or late call returns at once. FitHeight comes next
    // because the callback may read it. OnScreenReady must have run earlier, as the callback is
    // not replayed.
    isInitScreen = true;
    AppParam::FitHeight = fit;
    if (screenReady_) {
        screenReady_();
    }
}
