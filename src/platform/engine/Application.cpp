/*
 * Answers the game's questions about the program and its machine from one process-wide state. The
 * platform fills that state through setters. Getters for the device, system, graphics and language
 * take a stored string first and fall back to the environment, the operating system or a fixed
 * word when it is empty. Quitting and opening URLs go out through installed handlers, so handlers
 * must be in place before the calls they are to receive. Reset puts the whole state back at once.
 */
#include "platform/engine/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/Readings.h"
#include "platform/engine/StaticReset.h"

namespace engine {
namespace {

const StaticReset kProcessReset(StaticReset::Stage::Platform, &Application::Reset);

}  // namespace
}  // namespace engine

#ifndef PELMORA_VERSION
// Lets the file compile in a build that defines no version.
#define PELMORA_VERSION "0.0.0"
#endif

namespace engine {

namespace {

// Everything changeable sits in this one struct, so that Reset covers a new field without being
// edited. An empty string or empty function means "not set" to the getters, so each default must
// stay empty.
struct State {
    std::string dataPath;
    std::string languageOverride;
    std::string model;
    std::string name;
    std::string os;
    std::string graphics;
    Application::UrlHandler urlHandler;
    Application::QuitHandler quitHandler;
    Application::ReachabilityProbe reachability;
    bool quitRequested = false;
};

// A function-local static is built on first use, so code that runs during static initialisation of
// another source file can call in here without depending on the order.
State& S() {
    static State state;
    return state;
}

}  // namespace

std::string Application::version() {
    return PELMORA_VERSION;
}

const std::string& Application::persistentDataPath() {
    return S().dataPath;
}
void Application::persistentDataPath(std::string path) {
    S().dataPath = std::move(path);
}

// Works on a lower-case copy split at the first "_" or "-". "zh_TW.UTF-8" becomes "zh_tw", then
// language "zh" and region "tw", which gives "ChineseTraditional"; "pt-BR" gives "pt" and so
// "Portuguese".
std::string Application::LanguageFromLocale(const std::string& locale) {
    std::string lower;
    for (char c : locale) {
        // The encoding and the modifier, as in "de_DE.UTF-8@euro", say nothing about the language.
        if (c == '.' || c == '@')
            break;
        // std::tolower is undefined for negative values, which a plain char can hold for bytes
        // above 127; hence the cast to unsigned char first.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string lang = lower.substr(0, lower.find_first_of("_-"));
    const std::string region = lower.find_first_of("_-") == std::string::npos
                                   ? ""
                                   : lower.substr(lower.find_first_of("_-") + 1);
    // Chinese is the one language whose name depends on the region, so it is settled before the
    // table. A bare "zh" counts as simplified.
    if (lang == "zh") {
        const bool traditional =
            region == "tw" || region == "hk" || region == "mo" || region == "hant";
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"},    {"ru", "Russian"},   {"fr", "French"},     {"es", "Spanish"},
        {"ja", "Japanese"},   {"ar", "Arabic"},    {"ko", "Korean"},     {"pt", "Portuguese"},
        {"de", "German"},     {"it", "Italian"},   {"nl", "Dutch"},      {"pl", "Polish"},
        {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"th", "Thai"},
        {"id", "Indonesian"}, {"sv", "Swedish"},   {"cs", "Czech"},      {"el", "Greek"},
        {"he", "Hebrew"},     {"hu", "Hungarian"}, {"fi", "Finnish"},    {"da", "Danish"},
        {"nb", "Norwegian"},  {"no", "Norwegian"}, {"ro", "Romanian"},
    };
    for (const auto& [code, name] : kNames) {
        if (lang == code)
            return name;
    }
    return "Unknown";
}

std::string Application::systemLanguage() {
    if (!S().languageOverride.empty())
        return S().languageOverride;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (value == nullptr || *value == '\0')
            continue;
        const std::string locale(value);
        // The first non-empty variable decides, even when it names no language: LC_ALL=C with
        // LANG=fr_FR.UTF-8 gives "Unknown", not "French".
        if (locale == "C" || locale == "POSIX" || locale.starts_with("C."))
            return "Unknown";
        return LanguageFromLocale(locale);
    }
    return "Unknown";
}

void Application::systemLanguageOverride(std::string language) {
    S().languageOverride = std::move(language);
}

std::string Application::deviceModel() {
    return S().model.empty() ? "Linux desktop" : S().model;
}

std::string Application::deviceName() {
    if (!S().name.empty())
        return S().name;
    // The buffer is zeroed and one byte is held back from gethostname, because a name that is cut
    // short may come without its terminating zero.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0')
        return host;
    return "desktop";
}

void Application::SetDeviceInfo(std::string model, std::string name) {
    S().model = std::move(model);
    S().name = std::move(name);
}

std::string Application::operatingSystem() {
    if (!S().os.empty())
        return S().os;
    utsname u{};
    if (uname(&u) == 0)
        return std::string(u.sysname) + " " + u.release + " " + u.machine;
    return "Linux";
}

std::string Application::graphicsDeviceName() {
    return S().graphics.empty() ? "none" : S().graphics;
}

void Application::SetSystemInfo(std::string operatingSystem, std::string graphicsDevice) {
    S().os = std::move(operatingSystem);
    S().graphics = std::move(graphicsDevice);
}

// The live value is worked out inside the callback given to Readings::Take, and only the number
// that comes back is used. It travels as an integer, so it is checked against the enum's range, 0
// to 2, before the cast.
NetworkReachability Application::internetReachability() {
    const std::int64_t value = Readings::Take(Readings::Kind::Reachability, [] {
        if (S().reachability) {
            return static_cast<std::int64_t>(S().reachability());
        }
        // Without a probe the answer is one of two states; the carrier network is reported only by
        // a probe.
        return static_cast<std::int64_t>(host::NetworkUp()
                                             ? NetworkReachability::ReachableViaLocalAreaNetwork
                                             : NetworkReachability::NotReachable);
    });
    // A value from a playback that names no state reads as no network.
    return value >= 0 && value <= static_cast<std::int64_t>(
                                      NetworkReachability::ReachableViaLocalAreaNetwork)
               ? static_cast<NetworkReachability>(value)
               : NetworkReachability::NotReachable;
}

void Application::SetReachabilityProbe(ReachabilityProbe probe) {
    S().reachability = std::move(probe);
}

void Application::OpenURL(const std::string& url) {
    if (S().urlHandler) {
        S().urlHandler(url);
        return;
    }
    Log::Info("OpenURL (no handler installed): " + url);
}

void Application::SetUrlHandler(UrlHandler handler) {
    S().urlHandler = std::move(handler);
}

void Application::Quit() {
    if (S().quitRequested)
        return;
    // Set before the handler runs, so a handler that calls Quit again returns at the check above
    // instead of recursing. The flag stays set until Reset, and a handler installed after the
    // first Quit is not called for it.
    S().quitRequested = true;
    if (S().quitHandler)
        S().quitHandler();
}

void Application::SetQuitHandler(QuitHandler handler) {
    S().quitHandler = std::move(handler);
}

bool Application::quitRequested() {
    return S().quitRequested;
}

void Application::Reset() {
    // Assigning a fresh State also destroys the installed handlers together with whatever they
    // captured.
    S() = State();
}

}  // namespace engine
