/*
 * Builds a tile's picture name and sets its picture and cell in one chainable call.
 */
#include "puzzle/LLLBox.h"

std::string LLLBox::_ImgName() const {
    return std::to_string(_BigImgIndex) + "_" + std::to_string(_ImgIndex);
}

LLLBox* LLLBox::SetValue(int bigimg, int _img, int x, int y) {
    _BigImgIndex = bigimg;
    _ImgIndex = _img;
    X = x;
    Y = y;
    return this;
}
