#pragma once

// Plugs the shop, the online gift, the rating request and the bomb and help panels into the
// seams the other windows open them through (WindowOpeners, WindowLinks, HomeServices). Called
// once when the game starts.
void InstallShopAndGifts();
