#pragma once

#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// What the game may ask about the application and the device, and the two things it may ask the
// platform to do (open a URL, quit). The platform layer installs the handlers and values it knows;
// the defaults suit a headless desktop run.
class Application {
  public:
    using UrlHandler = std::function<void(const std::string& url)>;
    using QuitHandler = std::function<void()>;
    using ReachabilityProbe = std::function<NetworkReachability()>;

    static std::string version();  // the build's version, e.g. "0.1.0"
    static std::string productName() { return "Pelmora"; }
    // The reverse-DNS id the desktop knows the program by: its launcher entry, icon, window
    // class and software-centre description are all named after it.
    static std::string identifier() { return "org.pelmora.Pelmora"; }

    // Where the game keeps its files; set by the platform (SDL's pref path or --data-dir).
    static const std::string& persistentDataPath();
    static void persistentDataPath(std::string path);

    // The device language as a language name ("English", "ChineseSimplified", …), read from the
    // locale environment (LC_ALL, LC_MESSAGES, LANG); "Unknown" when nothing matches (also for
    // the "C" and "POSIX" locales, which name no language).
    static std::string systemLanguage();
    // The language name for a POSIX locale such as "zh_TW.UTF-8".
    static std::string LanguageFromLocale(const std::string& locale);
    static void systemLanguageOverride(std::string language);

    // The device model ("Linux desktop" unless the platform says otherwise) and its own name
    // (the host name).
    static std::string deviceModel();
    static std::string deviceName();
    static void SetDeviceInfo(std::string model, std::string name);
    // The operating system with its version ("Linux 6.1.0 x86_64" from uname unless the platform
    // says otherwise) and the graphics device the renderer draws with ("none" until it says).
    static std::string operatingSystem();
    static std::string graphicsDeviceName();
    static void SetSystemInfo(std::string operatingSystem, std::string graphicsDevice);

    // Reachability by the installed probe; by default a default network route counts as the local
    // network.
    static NetworkReachability internetReachability();
    static void SetReachabilityProbe(ReachabilityProbe probe);

    // Hands the URL to the installed handler (the desktop opens the browser); without one, logs it.
    static void OpenURL(const std::string& url);
    static void SetUrlHandler(UrlHandler handler);
    // Asks the platform to quit; once.
    static void Quit();
    static void SetQuitHandler(QuitHandler handler);
    static bool quitRequested();

    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace engine
