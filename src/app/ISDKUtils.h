#pragma once

#include <string>

#include "foundation/OrderedMap.h"

// The native bridge's base: here the choice of the interface language, which every localised
// text reads through AppParam::Lge().
class ISDKUtils {
  public:
    virtual ~ISDKUtils() = default;

    // The supported languages with their index, enumerated in the order the language window
    // lists them.
    static const OrderedMap<std::string, int>& Fonts();

    // The current language key: the stored choice ("lge") when there is one, else the device
    // language when it is supported, else "English". Read from the store once, then kept.
    // The fallback is not stored.
    std::string GetLanguage();
    // Makes `key` the current language and stores it; a key that is not supported is refused.
    void SetLanguage(const std::string& key);

    // The current interface language key; empty until first asked.
    std::string language;

  protected:
    // The platform's name of the device language (from the user's locale on the desktop).
    virtual std::string DeviceLanguage() const;
};
