/*
 * Supplies board tiles through the tile pool, either taken from it or newly built and adopted,
 * with the tile class registered first on both paths.
 */
#include "puzzle/PoolExt.h"

#include <memory>

#include "foundation/PoolsGeneral.h"
#include "foundation/PoolsMgr.h"
#include "puzzle/LLLBox.h"

void PoolExt::RegisterPools() {
    if (!PoolsGeneral::IsRegistered(PoolType::LLLBox)) {
        PoolsGeneral::Register(PoolType::LLLBox, [] { return std::make_unique<LLLBox>(); });
    }
}

LLLBox* PoolExt::GetLLLBox(int bigImg, int img, int x, int y) {
    RegisterPools();
    auto* box = static_cast<LLLBox*>(PoolsMgr::Get(PoolType::LLLBox));
    if (box == nullptr) {
        // Callers must expect null when the pool gives no tile.
        return nullptr;
    }
    return box->SetValue(bigImg, img, x, y);
}

LLLBox* PoolExt::NewLLLBox() {
    RegisterPools();
    return static_cast<LLLBox*>(PoolsMgr::Adopt(std::make_unique<LLLBox>()));
}
