/*
 * Fills the effect pools, gives the scene its two components once, and leaves a callback that ties
 * a puzzle controller to the board window and ports.
 */
#include "board_screen/BoardScreenSetup.h"

#include "board_screen/AbsencePause.h"
#include "board_screen/BoardEffects.h"
#include "board_screen/LLLookWnd.h"
#include "flow/LLLookCtrl.h"
#include "platform/engine/SceneObject.h"
#include "windows/ResultPorts.h"
#include "windows/WindowOpeners.h"

void InstallBoardScreen(engine::SceneObject& scene) {
    RegisterBoardEffects();
    if (StarCollent::inst == nullptr) {
        scene.AddComponent<StarCollent>();
    }
    if (scene.GetComponent<AbsencePause>() == nullptr) {
        scene.AddComponent<AbsencePause>();
    }
    HomeServices::Get().configurePuzzle = [](LLLookCtrl& ctrl) {
        ctrl.SetScreenProvider([] {
            LLLookWnd& wnd = LLLookWnd::Instance();
            return BoardScreen{&wnd, &wnd};
        });
        // Static because the controller receives plain pointers: the ports outlast the callback,
        // and each controller configured here shares the same three.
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
