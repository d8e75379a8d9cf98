#include "board_screen/BoardScreenSetup.h"

#include "board_screen/AbsencePause.h"
#include "board_screen/BoardEffects.h"
#include "board_screen/LLLookWnd.h"
#include "flow/GameCtrl.h"
#include "flow/LLLookCtrl.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/GRoot.h"
#include "windows/WindowOpeners.h"

namespace {

// Until the result and revive windows exist, a level ends the way their buttons would end it
// without a revive: a won level goes on to the next one, a lost one starts again. Without them the
// player would be left on a finished board.
class PlayOnResult : public IGameOverWnd {
  public:
    void Show(bool isWin, int starNum, int time) override {
        engine::Log::Warning(
            "GameOverWnd is not part of this build yet: " +
            std::string(isWin ? "the next level starts" : "the level starts again") + " (" +
            std::to_string(starNum) + " stars, " + std::to_string(time) + " s left)");
        // On the next frame, as a window's button would: the level logic finishes its own
        // bookkeeping of the level (it saves the emptied board) right after this call.
        ui::GRoot::inst().timers().CallLaterUnbound(0.01f, [isWin] {
            if (isWin) {
                GameCtrl::inst().NextLv();
            } else {
                GameCtrl::inst().ReStart();
            }
        });
    }
};

class NoRevive : public IContinueWnd {
  public:
    void Show(bool isBom, int time, std::function<void(bool)> cb) override {
        (void)isBom;
        (void)time;
        engine::Log::Warning("ContinueWnd is not part of this build yet: no revive");
        if (cb) {
            cb(true);
        }
    }
};

}  // namespace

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
        static LipaoPort lipao;
        static PlayOnResult result;
        static NoRevive revive;
        LevelPorts ports;
        ports.lipao = &lipao;
        ports.gameOverWnd = &result;
        ports.continueWnd = &revive;
        ctrl.SetPorts(ports);
    };
}
