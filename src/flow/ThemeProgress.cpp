/*
 * Forwards the level logic's progress calls to ImgMgr and, for completed levels, to TaskCounter.
 */
#include "flow/ThemeProgress.h"

#include "economy/TaskCounter.h"
#include "flow/ImgMgr.h"

int ThemeProgress::MaxLv() const {
    return ImgMgr::_MaxLv;
}

int ThemeProgress::DrawTheme() {
    return ImgMgr::GetRandomImg();
}

void ThemeProgress::CompleteLv(int maxLv) {
    TaskCounter::CompleteLv(maxLv);
}
