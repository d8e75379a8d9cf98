/*
 * Builds the package item address of a tile picture: set 3, image 12 gives item 2_12.
 */
#include "board_screen/TilePictures.h"

#include "puzzle/LLLBox.h"

std::string PictureItem(int bigImg, int img) {
    return "ui://Game/" + std::to_string(bigImg - 1) + "_" + std::to_string(img);
}

std::string PictureItem(const LLLBox& box) {
    return PictureItem(box._BigImgIndex, box._ImgIndex);
}
