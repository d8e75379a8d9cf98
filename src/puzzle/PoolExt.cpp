#include "puzzle/PoolExt.h"

#include <memory>

#include "foundation/PoolsMgr.h"
#include "puzzle/LLLBox.h"

LLLBox* PoolExt::GetLLLBox(int bigImg, int img, int x, int y) {
    auto* box = static_cast<LLLBox*>(PoolsMgr::Get(PoolType::LLLBox));
    if (box == nullptr) {
        return nullptr;
    }
    return box->SetValue(bigImg, img, x, y);
}

LLLBox* PoolExt::NewLLLBox() {
    return static_cast<LLLBox*>(PoolsMgr::Adopt(std::make_unique<LLLBox>()));
}
