#pragma once

#include <string>

#include "foundation/IPool.h"
#include "puzzle/IAstarBox.h"

// One tile of the board. Tiles are told apart by identity, never by their cell: the search and
// the removal of a linked pair compare pointers. They are pooled (PoolExt::GetLLLBox).
class LLLBox : public IPool, public IAstarBox {
  public:
    // The picture sets are numbered 1 to 23; each holds 21 pictures, as many as the largest
    // board (7 x 12, four tiles a picture) needs.
    static constexpr int kPictureSets = 23;
    static constexpr int kPicturesPerSet = 21;

    LLLBox() = default;
    LLLBox(const LLLBox&) = delete;
    LLLBox& operator=(const LLLBox&) = delete;

    int _BigImgIndex = 0;
    int _ImgIndex = 0;
    int X = 0;
    int Y = 0;
    // Time left on the tile's bomb countdown in ms; above 0 marks a bomb tile.
    int _BomTime = 0;
    // The length the bomb countdown started with, in ms.
    int _maxtime = 0;

    int _X() const override { return X; }
    void _X(int value) { X = value; }
    int _Y() const override { return Y; }
    void _Y(int value) { Y = value; }

    // "{set}_{picture}", the name of the tile's picture in the UI package.
    std::string _ImgName() const;

    int _MaxTime() const { return _maxtime; }
    // Arms the bomb with a full countdown of the given length.
    void _MaxTime(int value) {
        _BomTime = value;
        _maxtime = value;
    }

    // Sets picture and cell; an armed bomb stays armed.
    LLLBox* SetValue(int bigimg, int _img, int x, int y);

    PoolType _PoolType() const override { return PoolType::LLLBox; }
    // Clears the bomb; picture and cell stay.
    void Reset() override {
        _BomTime = 0;
        _maxtime = 0;
    }
    void Dispose() override {}
    bool _Reseted() const override { return reseted_; }
    void _Reseted(bool value) override { reseted_ = value; }

  private:
    bool reseted_ = false;
};
