/*
 * Answers the game's native calls on a desktop, using the configuration, the environment and a
 * DesktopHost. RegisterDesktopHandlers binds each class and method name to a handler, which either
 * asks the host to act or queues a reply through NativeSide::Answer. Those replies arrive with a
 * later DeliverPending, not during the call. Bad arguments and refusals surface as NativeError,
 * except where a handler turns them into a notice for the player.
 */
#include "platform/native/DesktopNative.h"

#include <cctype>
#include <cstdlib>

#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/Url.h"

namespace native {

void RecordingHost::OpenUrl(const std::string& url) {
    // The message names only the scheme: a "mailto:a@b" link gives "no program opens mailto
    // links". The refused address is not recorded in urls.
    if (failOpen) {
        throw NativeError("no program opens " + url.substr(0, url.find(':')) + " links");
    }
    urls.push_back(url);
}

std::string MailtoLink(const std::string& address, const std::string& subject,
                       const std::string& body) {
    const auto at = address.find('@');
    // Needs exactly one '@' with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" do
    // not.
    bool plain = at != std::string::npos && at > 0 && at + 1 < address.size() &&
                 address.find('@', at + 1) == std::string::npos;
    for (const char c : address) {
        const auto b = static_cast<unsigned char>(c);
        // Spaces and control bytes are refused, as are characters with a meaning in a mailto link:
        // '?' and '&' would begin header fields and ',' would add a recipient. Bytes above 0x7F
        // pass.
        plain = plain && b > 0x20 && b != 0x7F && c != '?' && c != '&' && c != '#' && c != '%' &&
                c != ',' && c != '/' && c != ':';
    }
    if (!plain) {
        throw NativeError("\"" + address + "\" is not an e-mail address");
    }
    return "mailto:" + engine::PercentEncode(address, "@+") +
           "?subject=" + engine::PercentEncode(subject) + "&body=" + engine::PercentEncode(body);
}

std::string CountryFromLocale(const std::string& locale) {
    const auto sep = locale.find('_');
    // Two characters must follow the underscore: "fr_C" has size 4 and needs 5, so it yields
    // nothing. Names such as "C" have no underscore at all.
    if (sep == std::string::npos || sep + 3 > locale.size()) {
        return {};
    }
    std::string code = locale.substr(sep + 1, 2);
    for (char& c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return {};
        }
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The code must end the name or be followed by an encoding or modifier. In "fr_CA.UTF-8" the
    // underscore is at 2 and the character at 5 is '.', giving "CA"; in "en_USA" it is 'A', giving
    // nothing. The size test comes first and guards the indexing.
    const bool ends = sep + 3 == locale.size() || locale[sep + 3] == '.' || locale[sep + 3] == '@';
    return ends ? code : std::string();
}

namespace {

// A configured country is returned unchanged, without the checks made on a locale.
std::string DeviceCountry() {
    std::string configured = engine::Config::String("native.country");
    if (!configured.empty()) {
        return configured;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') {
            // The first variable that is set decides, even when it names no country: LC_ALL=C
            // gives an empty result although LANG may be de_DE.UTF-8.
            return CountryFromLocale(value);
        }
    }
    return {};
}

}  // namespace

// The handlers keep references to side and host, so both must outlive every call made through
// them.
void RegisterDesktopHandlers(NativeSide& side, DesktopHost& host) {
    side.Register(kAdsUtils, "copyTextToClipboard", [&host](const std::vector<Value>& args) {
        // The title names the share sheet on a phone; the desktop has none to show it in.
        TextArg(args, 0, "copyTextToClipboard");
        host.SetClipboard(TextArg(args, 1, "copyTextToClipboard"));
    });
    side.Register(kAdsUtils, "JumpAppStore", [&host](const std::vector<Value>&) {
        const std::string page = engine::Config::String("store.url");
        if (page.empty()) {
            throw NativeError("no store page is configured (store.url)");
        }
        host.OpenUrl(page);
    });
    side.Register(kAdsUtils, "SendEmail", [&host](const std::vector<Value>& args) {
        // Built outside the try block, so a bad address or argument fails the call; only a refusal
        // to open the link becomes a notice.
        const std::string link =
            MailtoLink(TextArg(args, 0, "SendEmail"), TextArg(args, 1, "SendEmail"),
                       TextArg(args, 2, "SendEmail"));
        const std::string& noMailProgram = TextArg(args, 3, "SendEmail");
        try {
            host.OpenUrl(link);
        } catch (const NativeError& ex) {
            // As on a phone without a mail app: the player is told, the game goes on.
            engine::Log::Warning(std::string("SendEmail: ") + ex.what());
            host.ShowNotice(noMailProgram);
        }
    });
    side.Register(kAdsUtils, "GetDeviceSign", [&side](const std::vector<Value>&) {
        // Signature, application key and channel, as the analytics start-up splits them.
        side.Answer(kAnswerObject, "SignInfo",
                    "pelmora-linux-" + engine::Application::version() + "|" +
                        engine::Config::String("analytics.app_key") + "|" +
                        engine::Config::String("analytics.channel"));
    });
    side.Register(kAdsUtils, "RequestConsentInfoUpdate", [&side](const std::vector<Value>& args) {
        // The values are not used; reading them makes a call with missing or wrongly typed
        // arguments fail as NativeError.
        TextArg(args, 0, "RequestConsentInfoUpdate");
        FlagArg(args, 1, "RequestConsentInfoUpdate");
        TextArg(args, 2, "RequestConsentInfoUpdate");
        const std::string consent = engine::Config::String("native.consent");
        if (consent.empty()) {
            // As a consent form the user never answers: the game must do without ads.
            engine::Log::Info("Native: no answer to the consent request (native.consent is empty)");
            return;
        }
        side.Answer(kAnswerObject, "OkBack", consent);
    });
    side.Register(kNotchUtils, "GetHeight", [&side](const std::vector<Value>&) {
        // A host that measures the notch (the browser's safe area) answers with it.
        const int measured = engine::host::NotchPixels();
        // Zero counts as a measurement, so only a negative one falls back to the configuration.
        const auto height =
            measured >= 0 ? measured : engine::Config::Integer("native.notch_height");
        if (height < 0) {
            // A device whose notch library never answers: the game must start without it.
            engine::Log::Info("Native: no notch measurement on this desktop (native.notch_height " +
                              std::to_string(height) + ")");
            return;
        }
        // The first field says whether there is a notch and the last gives its height: 80 is sent
        // as "1|0|80", and 0 as "0|0|0".
        const std::string notch = height > 0 ? "1" : "0";
        side.Answer(kAnswerObject, "GetFitHeight", notch + "|0|" + std::to_string(height));
    });
    side.Register(kCommonUtils, "GetCountryCode", [&side](const std::vector<Value>&) {
        // An unknown country is still answered, with an empty string, so the game is not left
        // waiting.
        side.Answer(kAnswerObject, "ResultCountryCode", DeviceCountry());
    });
    side.Register(kCommonUtils, "GetAndroidVersion", [&side](const std::vector<Value>&) {
        side.Answer(kAnswerObject, "ResultOsVersion",
                    std::to_string(engine::Config::Integer("native.os_version")));
    });
}

}  // namespace native
