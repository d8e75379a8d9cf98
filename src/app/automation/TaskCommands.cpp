/*
 * Reports task and achievement progress as JSON and lets a script send progress or switch the
 * games-service screens. The "tasks" command reads the game's own records in TaskMgr, while
 * "games" reads what GamesService holds, so a script can compare the two sides. "games_report"
 * sends its progress through UserSDKMgr and then reads the result back from GamesService. No state
 * is kept here between commands.
 */
#include <nlohmann/json.hpp>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "economy/TaskMgr.h"
#include "platform/engine/Config.h"
#include "platform/sdk/GamesScreens.h"
#include "platform/sdk/GamesService.h"
#include "services/UserSDK.h"
#include "services/UserSDKMgr.h"

namespace automation {

namespace {

// Claimed is tested first because a claimed task can also have reached its target. With a target
// of 5, a count of 4 is "counting" and a count of 5 or more is "claimable".
const char* StateName(const TaskData& d, const TaskStatus& s) {
    if (s.Claimed()) {
        return "claimed";
    }
    return s.Params() >= d.IntParams ? "claimable" : "counting";
}

}  // namespace

void RegisterTaskCommands(ScriptRunner& runner, AppShell& shell) {
    (void)shell;
    runner.Register(
        "tasks",
        [](const nlohmann::json&) -> nlohmann::json {
            nlohmann::json daily = nlohmann::json::array();
            nlohmann::json achievements = nlohmann::json::array();
            for (const TaskData& d : TaskMgr::_Data()) {
                // The definition and the player's status are joined by id: target and reward come
                // from the first, the count and the claimed mark from the second.
                const TaskStatus& s = TaskMgr::GetStatus(d._ID);
                nlohmann::json entry = {{"id", d._ID},
                                        {"type", TaskTypeName(d.bType)},
                                        {"name", d._Name},
                                        {"count", s.Params()},
                                        {"target", d.IntParams},
                                        {"reward", d.Reward},
                                        {"state", StateName(d, s)}};
                // Only the exact value 1 makes a task daily. Anything else is listed as an
                // achievement step and gets two more members, which daily entries do not have.
                if (d.IsDaily == 1) {
                    daily.push_back(std::move(entry));
                } else {
                    entry["achievement"] = d.achievement;
                    entry["lv"] = d.lv;
                    achievements.push_back(std::move(entry));
                }
            }
            return {{"daily", std::move(daily)},
                    {"achievements", std::move(achievements)},
                    {"red", TaskMgr::_IsRed()},
                    {"day", TaskMgr::Today()}};
        },
        "{} every daily task and achievement step: count, target, reward and state "
        "(counting, claimable, claimed), and the red-dot flag");

    runner.Register(
        "games",
        [](const nlohmann::json&) -> nlohmann::json {
            // The same configured board serves the score rows and the "best" value below, so both
            // describe one leaderboard.
            const std::string board = engine::Config::String("games.leaderboard");
            nlohmann::json scores = nlohmann::json::array();
            for (const auto& r : sdk::GamesService::LoadScores(board, sdk::GamesScreens::kRows)) {
                scores.push_back({{"rank", r.rank},
                                  {"name", r.name},
                                  {"score", r.score},
                                  {"player", r.isPlayer}});
            }
            nlohmann::json achievements = nlohmann::json::array();
            for (const auto& d : sdk::GamesService::Achievements()) {
                // The definition supplies the id and the total; the progress looked up by that id
                // supplies steps, percent and the unlocked mark.
                const auto a = sdk::GamesService::Achievement(d.id);
                achievements.push_back({{"id", d.id},
                                        {"steps", a.steps},
                                        {"total", d.totalSteps},
                                        {"percent", a.percent},
                                        {"unlocked", a.unlocked}});
            }
            nlohmann::json screens = nlohmann::json::array();
            for (const char* name :
                 {sdk::GamesScreens::kLeaderboard, sdk::GamesScreens::kAchievements}) {
                // A screen is listed when Open gives an object for its name, so the list holds
                // from none to two names, the leaderboard first.
                if (sdk::GamesScreens::Open(name) != nullptr) {
                    screens.push_back(name);
                }
            }
            UserSDK& service = UserSDKMgr::SDK();
            return {{"signedIn", service.Status()}, {"player", service.GetName()},
                    {"id", service.GetID()},        {"best", sdk::GamesService::PlayerScore(board)},
                    {"scores", std::move(scores)},  {"achievements", std::move(achievements)},
                    {"screens", std::move(screens)}};
        },
        "{} the games service: signed in, the player, the level leaderboard around the player, "
        "the achievements and the service screens open");

    runner.Register(
        "games_report",
        [](const nlohmann::json& c) -> nlohmann::json {
            const std::string type = StringArg(c, "achievement", "");
            // USE_BOM becomes the key "games.achievement.USE_BOM", whose configured value is the
            // id handed to the service. The key is tested first, so an unknown type is refused
            // before anything is reported.
            const std::string key = "games.achievement." + type;
            if (!engine::Config::Has(key)) {
                throw CommandError(
                    "\"achievement\" must be a TaskType with a games.achievement "
                    "key, not \"" +
                    type + "\"");
            }
            const std::string id = engine::Config::String(key);
            // When both are given, percent wins and steps is neither read nor checked; with
            // neither, one step is reported. The limit of 1000000 lets the step count fit an int
            // without loss.
            if (c.contains("percent")) {
                UserSDKMgr::SetAchievement(id, static_cast<float>(NumberArg(c, "percent", 0)));
            } else {
                UserSDKMgr::SetAchievementStep(
                    id, static_cast<int>(IntegerArg(c, "steps", 1, 1, 1000000)));
            }
            // Read back after the report, so the answer shows what the service holds and not what
            // was sent. A report dropped while signed out therefore leaves these figures as they
            // were.
            const auto a = sdk::GamesService::Achievement(id);
            return {{"id", id}, {"steps", a.steps}, {"unlocked", a.unlocked}};
        },
        "{\"achievement\":\"USE_BOM\",\"steps\":1} reports achievement progress as the toast "
        "does (steps, or percent); dropped while signed out");

    runner.Register(
        "games_screen",
        [](const nlohmann::json& c) -> nlohmann::json {
            const std::string which = StringArg(c, "show", "");
            // Only these three exact words are accepted. The two screens are opened through the
            // SDK object, as separate calls, while "none" goes straight to GamesScreens and closes
            // whatever is open there.
            if (which == "leaderboard") {
                UserSDKMgr::SDK().ShowingLeaderboard();
            } else if (which == "achievements") {
                UserSDKMgr::SDK().ShowingAchievements();
            } else if (which == "none") {
                sdk::GamesScreens::CloseAll();
            } else {
                throw CommandError("\"show\" must be leaderboard, achievements or none");
            }
            // This repeats the request; the "screens" list of the "games" command tells which
            // screens are open.
            return {{"show", which}};
        },
        "{\"show\":\"leaderboard\"} opens a games-service screen (leaderboard, achievements, "
        "none)");
}

}  // namespace automation
