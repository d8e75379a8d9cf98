#pragma once

// The result of a level while its window is on screen, kept in the store. The window counts the
// level and pays its coins only when the player leaves it; a game closed or killed on it settles
// the result at the next start instead, so a won level is never to be won again and no coin of a
// result is lost or paid twice.
namespace PendingResult {

// The result has shown: the level it is for, whether it was won and the coins it owes. Written
// through to the store at once.
void Hold(int lv, bool isWin, int coins);
// The coins owed are in the wallet: the result owes nothing more.
void Paid();
// The window has led on (the next level, the level again, or home): nothing is held.
void Clear();
// At start-up, before the level number is read: a result held when the game ended is settled as
// its window would have: a won level still current is passed and the coins still owed are paid.
void Settle();

}  // namespace PendingResult
