/*
 * Stores pooled objects by address and recycles them through a queue. An object enters by way of
 * Keep, directly or through Adopt; Reset then clears it and appends it to the queue.
 */
#include "foundation/PoolBase.h"

#include <string>

#include "platform/engine/Log.h"

IPool* PoolBase::Keep(std::unique_ptr<IPool> object) {
    IPool* raw = object.get();
    owned_.emplace(raw, std::move(object));
    return raw;
}

IPool* PoolBase::Adopt(std::unique_ptr<IPool> object) {
    if (!object) {
        return nullptr;
    }
    if (object->_PoolType() != type) {
        engine::Log::Error(std::string("pool ") + PoolTypeName(type) +
                           " refused to adopt an object of kind " +
                           PoolTypeName(object->_PoolType()));
        return nullptr;
    }
    return Keep(std::move(object));
}

void PoolBase::Reset(IPool* pools) {
    if (pools == nullptr) {
        return;
    }
    if (!Owns(pools)) {
        engine::Log::Error(std::string("pool ") + PoolTypeName(type) +
                           " was given back an object it does not own; ignored");
        return;
    }
    pools->Reset();
    if (pools->_Reseted()) {
        // Given back twice: it is already waiting in the queue.
        return;
    }
    // The limit counts idle objects only. With maxCount 999 and 999 waiting, the next one returned
    // is disposed of and erased, which frees it, so the pointer is dead afterwards.
    if (queue.size() >= static_cast<std::size_t>(maxCount)) {
        pools->Dispose();
        owned_.erase(pools);
        return;
    }
    pools->_Reseted(true);
    queue.push_back(pools);
}
