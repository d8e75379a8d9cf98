#pragma once

// Plugs the windows' part of the coin flight in (see CoinFlight): the theme list's coin display
// while that window exists, the home screen's otherwise, and the covering of displays under
// dialogs. The window framework runs it whenever it builds a window, so a flight that starts
// from a window always finds them.
void PlugWindowCoinTargets();
