#pragma once

#include <functional>
#include <map>
#include <string>

namespace ui {
class GComponent;
class GObject;
}  // namespace ui

namespace sdk {

// The local games service's own screens, overlays over whatever the game shows: the leaderboard
// (the player's row highlighted among the rivals) and the achievement list with progress. They
// are built from the components "GamesLeaderboard" and "GamesAchievements" of the interface
// package and close with their close button or a tap beside the panel.
class GamesScreens {
  public:
    static constexpr const char* kLeaderboard = "GamesLeaderboard";
    static constexpr const char* kAchievements = "GamesAchievements";
    // Rows the leaderboard asks the service for.
    static constexpr int kRows = 25;
    // The render layer of the screens: above any layer of the game's.
    static constexpr int kLayer = 900;

    // The language of the screens' texts (one of the ten language names; others read as
    // English).
    static void SetLanguage(std::string language);
    // Asked at each show instead, when set (the game's current language).
    static void SetLanguageSource(std::function<std::string()> source);
    static const std::string& language();
    // Places a screen built to fill the root (the game puts it where its windows go); by default
    // it is sized to the root and put at its top-left corner.
    static void SetPlacement(std::function<void(ui::GObject&)> place);
    // The achievement titles by id and language, as the service's console holds them.
    static void SetAchievementTitles(std::map<std::string, std::map<std::string, std::string>> t);

    // Each replaces a screen of its kind already open. Null when the package lacks it.
    static ui::GComponent* ShowLeaderboard(const std::string& board);
    static ui::GComponent* ShowAchievements();
    static void CloseAll();
    // The screen of that name while it is open, or null.
    static ui::GComponent* Open(const std::string& name);

    // The service's own words in the screen's language ("title_board", "title_achievements",
    // "level", "you", "unlocked", "empty").
    static std::string Text(const std::string& key);

    static void Reset();
};

}  // namespace sdk
