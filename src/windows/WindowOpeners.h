#pragma once

#include <functional>
#include <memory>
#include <string>

#include "economy/GiftPorts.h"

class LLLookCtrl;

namespace ui {
class GButton;
}

// The windows and services a window opens that are built elsewhere (or not yet): each registers
// an opener under its window's name when its module starts, and the buttons that lead to it call
// Open. Until one is registered, Open logs that the window is not there and does nothing, so a
// button never crashes on a window still to come.
class WindowOpeners {
  public:
    static constexpr const char* kThemes = "ThemeWnd";
    static constexpr const char* kSettings = "SettingWnd";
    static constexpr const char* kTasks = "TaskWnd";
    static constexpr const char* kExit = "ExitWnd";
    static constexpr const char* kShop = "ShopWnd";
    static constexpr const char* kOnlineGift = "OnlineRewradWnd";
    static constexpr const char* kPause = "PauseWnd";
    static constexpr const char* kLanguage = "LanguageWnd";

    // Replaces the opener of that name; an empty function removes it.
    static void Set(const std::string& name, std::function<void()> open);
    static bool Has(const std::string& name);
    // Opens the window; false (and one log line) when nothing is registered for it.
    static bool Open(const std::string& name);
    // Forgets every opener and service (tests start from here).
    static void ResetForTests();
};

// What the main window uses of the services built elsewhere (games service, advertising, tasks,
// online reward). An empty entry is a service not there yet: the window then does what a failed
// call would do (a sign-in reports failure, the red dot stays off).
struct HomeServices {
    using SignInCallback = std::function<void(bool)>;
    // Login_JinMo and Login_Zhudong of the games service.
    std::function<void(SignInCallback)> silentSignIn;
    std::function<void(SignInCallback)> interactiveSignIn;
    std::function<void()> showLeaderboard;
    // OnShowBannerBtm of the advertising manager.
    std::function<void()> showBannerBottom;
    // _IsRed of the task manager.
    std::function<bool()> taskRedDot;
    // Gives the puzzle controller its board screen and level ports when they exist; without it
    // the controller plays on without a screen (the level logic draws nothing).
    std::function<void(LLLookCtrl&)> configurePuzzle;
    // Builds the online reward controller on the gift button.
    std::function<std::unique_ptr<IOnlineReward>(ui::GButton*)> onlineReward;

    static HomeServices& Get();
};

// What one window asks of a window or service kept in another module: the owner plugs its entry
// when the game starts (next to its WindowOpeners entry). A caller finding an entry empty logs one
// warning and goes on as if the other window had closed at once.
struct WindowLinks {
    // TaskWnd::ShowOnGameOver: the task window in its game-over mode; onClose runs when it closes.
    std::function<void(std::function<void()> onClose)> tasksOnGameOver;
    // PauseWnd::OnbPhb: post the best level and show the leaderboard.
    std::function<void()> leaderboard;
    // SettingWnd::OnShare: share the game.
    std::function<void()> share;
    // The unlock announcement of a theme, by its icon's picture name ("tj_" and the set).
    std::function<void(const std::string& picture)> unlock;
    // GoodMgr::JumpGoodWnd, showing GoodWnd when it says so (after a level's result).
    std::function<void()> ratingPrompt;
    // Whether the shop is open (a revive countdown holds while it is).
    std::function<bool()> shopOpen;
    // The theme window with its _CallBack: onClose runs when it closes (the pause window hides
    // the board screen meanwhile and shows it again then).
    std::function<void(std::function<void()> onClose)> themes;

    static WindowLinks& Get();
};
