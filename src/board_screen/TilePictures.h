#pragma once

#include <string>

class LLLBox;

// The package item a tile shows. The level logic numbers its picture sets from 1; the package
// holds them as "s_i" with s from 0, so set n is drawn from items "n-1_i".
std::string PictureItem(int bigImg, int img);
std::string PictureItem(const LLLBox& box);
