#pragma once

// One picture of a shuffle with its random sort key.
struct ImgSort {
    int _Index = 0;
    int _Sort = 0;
};
