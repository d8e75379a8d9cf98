/*
 * Turns a lost focus and an application pause into the same request, which does nothing unless the
 * board is visible and its level is in Start.
 */
#include "board_screen/AbsencePause.h"

#include "board_screen/LLLookWnd.h"
#include "platform/ui/GComponent.h"
#include "puzzle/LLLookLogic.h"

void AbsencePause::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        PauseLevelInPlay();
    }
}

void AbsencePause::OnApplicationPause(bool paused) {
    if (paused) {
        PauseLevelInPlay();
    }
}

bool AbsencePause::PauseLevelInPlay() {
    LLLookWnd* wnd = LLLookWnd::Current();
    if (wnd == nullptr || wnd->Wnd == nullptr || !wnd->Wnd->onStageVisible()) {
        return false;
    }
    const LLLookLogic* logic = wnd->Logic();
    if (logic == nullptr || logic->_Status != LLKStatus::Start) {
        return false;
    }
    wnd->PauseLevel();
    // Reads the status again, so true means PauseLevel really took the level out of Start.
    return logic->_Status != LLKStatus::Start;
}
