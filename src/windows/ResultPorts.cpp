/*
 * Passes the level logic's calls on to the result windows: Won only hands the win to HoldWin,
 * while both Show methods call a window instance.
 */
#include "windows/ResultPorts.h"

#include <utility>

#include "windows/ContinueWnd.h"
#include "windows/GameOverWnd.h"

void GameOverPort::Won(int starNum, int time) {
    GameOverWnd::HoldWin(starNum, time);
}

void GameOverPort::Show(bool isWin, int starNum, int time) {
    GameOverWnd::Instance().Show(isWin, starNum, time);
}

void ContinuePort::Show(bool isBom, int time, std::function<void(bool)> cb) {
    ContinueWnd::Instance().Show(isBom, time, std::move(cb));
}
