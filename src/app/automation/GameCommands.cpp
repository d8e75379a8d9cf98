/*
 * Registers the commands about the game's own state: the open windows, the wallet and the
 * language, after handing the runner to the board, access and speech modules for theirs. The
 * handlers here capture nothing and work on the static state of WindowBase, MyData and AppParam.
 * The shell is only passed on to the board commands. The commands that change something check
 * their argument first, so an unknown language or window is refused before anything is touched.
 */
#include <algorithm>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "economy/MyData.h"
#include "platform/ui/GRoot.h"
#include "services/AppParam.h"
#include "services/ISDKUtils.h"
#include "windows/UIBase.h"
#include "windows/WindowOpeners.h"

namespace automation {

namespace {

// A window's place among the root's children: what is drawn above what.
int StackIndex(const WindowBase& window) {
    // A window without a view, or whose view has no parent, gets -1 and so sorts below every
    // placed window, whose index starts at 0.
    if (window.Wnd == nullptr || window.Wnd->parent() == nullptr) {
        return -1;
    }
    return window.Wnd->parent()->GetChildIndex(window.Wnd);
}

}  // namespace

void RegisterGameCommands(ScriptRunner& runner, AppShell& shell) {
    (void)shell;
    RegisterBoardCommands(runner, shell);
    RegisterAccessCommands(runner);
    RegisterSpeechCommands(runner);
    runner.Register(
        "windows",
        [](const nlohmann::json&) -> nlohmann::json {
            // Copies the pointers, so sorting the answer leaves the order of WindowBase's own
            // collection alone.
            std::vector<const WindowBase*> open(WindowBase::OpenWindows().begin(),
                                                WindowBase::OpenWindows().end());
            // Stable, so windows with the same index, such as several at -1, keep the order
            // OpenWindows gives them.
            std::stable_sort(open.begin(), open.end(),
                             [](const WindowBase* a, const WindowBase* b) {
                                 return StackIndex(*a) < StackIndex(*b);
                             });
            nlohmann::json list = nlohmann::json::array();
            for (const WindowBase* w : open) {
                list.push_back(
                    {{"name", w->wndName()}, {"visible", w->Visible()}, {"closing", w->closing()}});
            }
            return {{"windows", std::move(list)}};
        },
        "{} the open windows, bottom first: name, visible, closing");

    runner.Register(
        "wallet",
        [](const nlohmann::json&) -> nlohmann::json {
            // The switches are stored as numbers; comparing with 0 makes them true or false in the
            // answer.
            return {{"coins", MyData::_CoinNum()},
                    {"shown", MyData::ShownCoins()},
                    {"tools",
                     {{"hint", MyData::Tip_Num()},
                      {"shuffle", MyData::Refash_Num()},
                      {"bomb", MyData::Bom_Num()}}},
                    {"switches", {{"sound", MyData::_Sound != 0}, {"music", MyData::_Music != 0}}},
                    {"language", AppParam::Lge()}};
        },
        "{} the coins, the tool stocks, the sound switches and the language");

    runner.Register(
        "language",
        [](const nlohmann::json& c) -> nlohmann::json {
            const std::string key = StringArg(c, "value", "");
            // Checked before storing, so a key without an entry in the font table never becomes
            // the chosen language.
            if (!ISDKUtils::Fonts().contains(key)) {
                throw CommandError(
                    "\"value\" must be a language key (English, French, ...), not \"" + key + "\"");
            }
            // As the language window does: the choice is stored, and the open windows show it.
            AppParam::Lge(key);
            // Must follow the store above, so that the windows refresh with the new language and
            // not the previous one.
            WindowBase::InitLanguageEverywhere();
            return {{"language", AppParam::Lge()}};
        },
        "{\"value\":\"French\"} chooses the interface language as the language window does");

    runner.Register(
        "open",
        [](const nlohmann::json& c) -> nlohmann::json {
            const std::string name = StringArg(c, "window", "");
            // Has guards Open, so an unknown name gives an error answer. The reply repeats the
            // requested name; "windows" tells what is open.
            if (!WindowOpeners::Has(name)) {
                throw CommandError("no window \"" + name + "\" can be opened in this build");
            }
            WindowOpeners::Open(name);
            return {{"window", name}};
        },
        "{\"window\":\"ShopWnd\"} opens a window the way its buttons do");
}

}  // namespace automation
