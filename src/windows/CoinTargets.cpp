/*
 * Fills the coin flight's hooks with lambdas that ask the windows at call time, so a position
 * reflects the windows then present. Running it again merely assigns the same hooks.
 */
#include "windows/CoinTargets.h"

#include "flow/UIUtils.h"
#include "windows/MainWnd.h"
#include "windows/ThemeWnd.h"
#include "windows/UIBase.h"

void PlugWindowCoinTargets() {
    CoinFlight& flight = CoinFlight::Get();
    flight.themes = [](const ui::GObject* Wnd) -> std::optional<ui::Vec2> {
        if (!ThemeWnd::Exist()) {
            // No value here means the theme list offers no target.
            return std::nullopt;
        }
        return ThemeWnd::GoldPos(Wnd);
    };
    flight.home = [](const ui::GObject* Wnd) -> std::optional<ui::Vec2> {
        return MainWnd::GoldPos(Wnd);
    };
    flight.reveal = [] { WindowBase::RevealCoinDisplays(); };
    flight.cover = [] { WindowBase::CoverCoinDisplays(); };
}
