/*
 * Settles the interface language: a remembered answer is returned as it is, otherwise the stored
 * choice and then the device language are tried against Fonts(), with English as the last resort.
 * SetLanguage changes the remembered and the stored value together.
 */
#include "app/ISDKUtils.h"

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

const OrderedMap<std::string, int>& ISDKUtils::Fonts() {
    // SaveNotice uses these indices as the columns of its text table, so the two must change
    // together.
    static const OrderedMap<std::string, int> fonts = {
        {"English", 0}, {"ChineseSimplified", 1}, {"ChineseTraditional", 2}, {"Russian", 3},
        {"French", 4},  {"Spanish", 5},           {"Japanese", 6},           {"Arabic", 7},
        {"Korean", 8},  {"Portuguese", 9}};
    return fonts;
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
    const std::string device = DeviceLanguage();
    // With nothing usable stored, a "Korean" device gives Korean and a "Dutch" one English. A
    // later run decides afresh from the device.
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
