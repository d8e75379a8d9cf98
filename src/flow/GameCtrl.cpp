/*
 * Owns the single active controller and hands it out by reference through inst(); with none
 * selected, callers reach a shared placeholder whose Show throws.
 */
#include "flow/GameCtrl.h"

#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Controllers,
                                        &GameCtrl::ResetForTests);

}  // namespace

std::unique_ptr<CtrlMgr> GameCtrl::_inst;

void GameCtrl::Show() {
    throw NotImplementedError("GameCtrl::Show: no game mode has been selected");
}

GameCtrl& GameCtrl::Placeholder() {
    static GameCtrl placeholder;
    return placeholder;
}

CtrlMgr& GameCtrl::inst() {
    if (_inst) {
        return *_inst;
    }
    return Placeholder();
}

// The previous controller is destroyed here, so a reference kept from inst() dangles.
void GameCtrl::SelectGame(std::unique_ptr<CtrlMgr> ctrl) {
    _inst = std::move(ctrl);
}

void GameCtrl::ResetForTests() {
    _inst.reset();
}
