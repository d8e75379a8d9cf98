#pragma once

#include <string>
#include <vector>

#include "platform/native/NativeSide.h"

namespace native {

// The names the bridge calls, as the Android side defines them.
inline constexpr const char* kAdsUtils = "TeskUtils.AdsUtils";
inline constexpr const char* kCommonUtils = "tesk.common.Utils";
inline constexpr const char* kNotchUtils = "TeskUtils.NotchFit";
// The scene object that receives the answers.
inline constexpr const char* kAnswerObject = "main";

// What the desktop itself does for the native side. A failure throws NativeError.
class DesktopHost {
  public:
    virtual ~DesktopHost() = default;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    // A short message to the player from the platform (as a phone's toast would say it).
    virtual void ShowNotice(const std::string& text) = 0;
};

// Headless runs and tests: nothing leaves the process; every request is kept.
class RecordingHost : public DesktopHost {
  public:
    void SetClipboard(const std::string& text) override { clipboard = text; }
    void OpenUrl(const std::string& url) override;
    void ShowNotice(const std::string& text) override { notices.push_back(text); }

    std::string clipboard;
    std::vector<std::string> urls;
    std::vector<std::string> notices;
    // Makes OpenUrl fail, as a desktop without a browser or mail program does.
    bool failOpen = false;
};

// The mailto: link of a feedback mail, with the subject and body encoded; NativeError for an
// address that is not one.
std::string MailtoLink(const std::string& address, const std::string& subject,
                       const std::string& body);
// The two-letter country of a locale name such as "fr_CA.UTF-8" ("CA"), empty when it has none.
std::string CountryFromLocale(const std::string& locale);

// Registers the desktop's answers to every native call the game makes. The answers read the
// configuration when they are called.
void RegisterDesktopHandlers(NativeSide& side, DesktopHost& host);

}  // namespace native
