#pragma once

class LLLBox;

class PoolExt {
  public:
    // Registers the tile's class with the pools. The game calls it when it starts; the getters
    // below call it too, so the rules work on their own. Calling it again changes nothing.
    static void RegisterPools();

    // A tile from the pool with the given picture and cell; its bomb fields are 0. The pool keeps
    // owning it (see PoolBase); give it back with PoolsMgr::Reset when it leaves the board.
    static LLLBox* GetLLLBox(int bigImg, int img, int x, int y);
    // A brand-new tile, not taken from the idle ones, for the saved-board reader. Its memory
    // belongs to the tile pool like any other tile's, so it can be given back the same way.
    static LLLBox* NewLLLBox();
};
