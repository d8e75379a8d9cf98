#pragma once

#include <functional>
#include <string>

#include "foundation/OrderedMap.h"
#include "platform/engine/Component.h"
#include "platform/engine/Messages.h"

// The native bridge's base: the calls the game makes to the app's native side, the answers that
// come back as messages to the scene object "main", the screen measurement and the choice of the
// interface language, which every localised text reads through AppParam::Lge().
//
// A native call that fails (its class or method missing, or the native side refusing it) logs
// the error and answers false to the caller; nothing is retried.
class ISDKUtils : public engine::Component, public engine::MessageReceiver {
  public:
    using TextCallback = std::function<void(const std::string&)>;

    // The supported languages with their index, enumerated in the order the language window
    // lists them.
    static const OrderedMap<std::string, int>& Fonts();

    virtual bool Clipboard(const std::string& title, const std::string& context) = 0;
    virtual bool JumpAppStore() = 0;
    virtual bool SendEmail(const std::string& email, const std::string& title,
                           const std::string& content, const std::string& error) = 0;
    // Asks for the notch height; the answer arrives as "GetFitHeight".
    virtual bool Fit() = 0;
    virtual void Init() = 0;
    virtual bool GetCountryCode(TextCallback action) = 0;
    virtual void ResultCountryCode(const std::string& code) = 0;
    // Asks for the analytics signature ("sign|key|channel"); either answer calls `action`.
    virtual bool RequestSign(TextCallback action) = 0;
    virtual void SignInfo(const std::string& str) = 0;
    virtual void AnalyticsSignInfo(const std::string& str) = 0;
    virtual bool GetOSVersion() = 0;
    virtual void ResultOsVersion(const std::string& version) = 0;

    // The current language key: the stored choice ("lge") when there is one, else the device
    // language when it is supported, else "English". Read from the store once, then kept.
    // The fallback is not stored.
    std::string GetLanguage();
    // Makes `key` the current language and stores it; a key that is not supported is refused.
    void SetLanguage(const std::string& key);

    // The notch answer "a|b|height": the third field is the fit height (0 when it is not a
    // whole number); a message with fewer than three fields is ignored.
    void GetFitHeight(const std::string& str);
    // Builds the interface once, with the fit height known now; later calls do nothing.
    void InitScreen(int fit);
    // What building the interface means: the start scene's main script hands it in.
    void OnScreenReady(std::function<void()> ready) { screenReady_ = std::move(ready); }

    // The Android OS version reported by the native side; -1 until it arrives.
    int _VersionNum = -1;
    // The current interface language key; empty until first asked.
    std::string language;
    // The screen set-up has run.
    bool isInitScreen = false;

  protected:
    // Registers the answer messages of the native side.
    ISDKUtils();
    // The platform's name of the device language (from the user's locale on the desktop).
    virtual std::string DeviceLanguage() const;

  private:
    std::function<void()> screenReady_;
};
