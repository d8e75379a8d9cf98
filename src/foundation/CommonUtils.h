#pragma once

namespace ui {
class GObject;
}

class CommonUtils {
  public:
    // Puts go and everything below it on render layer k: each child with its own subtree first,
    // go itself last. Windows lift their coin display above their effects this way.
    static void SetLayer(ui::GObject* go, int k);
};
