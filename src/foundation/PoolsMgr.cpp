/*
 * Routes pooled objects to the pool of their kind, building the registry and each pool on first
 * need. The static calls go through one instance to PoolOf; a returned or adopted object reports
 * its own kind, so the caller does not name it.
 */
#include "foundation/PoolsMgr.h"

#include "foundation/PoolsGeneral.h"
#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Pools,
                                        &PoolsMgr::DestroyInstance);

}  // namespace

std::unique_ptr<PoolsMgr> PoolsMgr::inst;

PoolsMgr& PoolsMgr::Inst() {
    if (!inst) {
        inst.reset(new PoolsMgr());
    }
    return *inst;
}

void PoolsMgr::DestroyInstance() {
    inst.reset();
}

IPool* PoolsMgr::Get(PoolType type) {
    return Inst().GetValue(type);
}

void PoolsMgr::Reset(IPool* pools) {
    Inst().ResetValue(pools);
}

IPool* PoolsMgr::Adopt(std::unique_ptr<IPool> object) {
    if (!object) {
        return nullptr;
    }
    // The kind is read before the move below, which leaves object empty.
    PoolBase& pool = Inst().PoolOf(object->_PoolType());
    return pool.Adopt(std::move(object));
}

PoolBase* PoolsMgr::Find(PoolType type) const {
    auto it = dic.find(static_cast<int>(type));
    return it == dic.end() ? nullptr : it->second.get();
}

PoolBase& PoolsMgr::PoolOf(PoolType type) {
    // Indexing inserts an empty slot for a new kind, and the reference lets the new pool be stored
    // there.
    auto& slot = dic[static_cast<int>(type)];
    if (!slot) {
        slot = std::make_unique<PoolsGeneral>(type);
    }
    return *slot;
}

IPool* PoolsMgr::GetValue(PoolType type) {
    return PoolOf(type).Get();
}

void PoolsMgr::ResetValue(IPool* pools) {
    if (pools == nullptr) {
        return;
    }
    PoolOf(pools->_PoolType()).Reset(pools);
}
