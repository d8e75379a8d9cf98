/*
 * Hooks the board screen into shared services by storing callbacks in them, so code elsewhere
 * reaches the board without naming its window class. The window is looked up when a callback runs,
 * not at installation.
 */
#include "board_screen/BoardScreenSetup.h"

#include "board_screen/AbsencePause.h"
#include "board_screen/LLLookWnd.h"
#include "flow/LLLookCtrl.h"
#include "flow/PooledEffects.h"
#include "flow/UIUtils.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "windows/ResultPorts.h"
#include "windows/WindowOpeners.h"

namespace {

// The board's coin display is measured when the board is built.
const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        [] { LLLookWnd::_CoinPos = {}; });

}  // namespace

void InstallBoardScreen(engine::SceneObject& scene) {
    RegisterBoardEffects();
    // The first check covers the whole program through a static pointer, the second only this
    // scene object.
    if (StarCollent::inst == nullptr) {
        scene.AddComponent<StarCollent>();
    }
    if (scene.GetComponent<AbsencePause>() == nullptr) {
        scene.AddComponent<AbsencePause>();
    }
    // While the board shows, coins fly to its display (unless the theme list is open).
    CoinFlight::Get().board = [](const ui::GObject* Wnd) -> std::optional<ui::Vec2> {
        const LLLookWnd* board = LLLookWnd::Current();
        if (board == nullptr || !board->Visible()) {
            return std::nullopt;
        }
        return LLLookWnd::GoldPos(Wnd);
    };
    HomeServices::Get().configurePuzzle = [](LLLookCtrl& ctrl) {
        ctrl.SetScreenProvider([] {
            LLLookWnd& wnd = LLLookWnd::Instance();
            return BoardScreen{&wnd, &wnd};
        });
        // Static because the controller receives their addresses and uses them after this callback
        // has returned. Each controller configured here therefore shares the same three ports.
        static LipaoPort lipao;
        static GameOverPort result;
        static ContinuePort revive;
        LevelPorts ports;
        ports.lipao = &lipao;
        ports.gameOverWnd = &result;
        ports.continueWnd = &revive;
        ctrl.SetPorts(ports);
    };
}
