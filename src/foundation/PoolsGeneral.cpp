#include "foundation/PoolsGeneral.h"

#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "puzzle/LLLBox.h"

namespace {

template <class T>
std::unique_ptr<IPool> Make() {
    return std::unique_ptr<IPool>(new T());
}

}  // namespace

PoolsGeneral::Factory PoolsGeneral::FactoryOf(PoolType type) {
    // One entry per kind, in the order of PoolType. The effect classes (FlyEffect, Firework,
    // Lipao, BoxBom, Bom, DragEffect, Star) put their factory in their slot when they exist;
    // until then their pools create nothing and say so in the log.
    switch (type) {
        case PoolType::LLLBox:
            return &Make<LLLBox>;
        case PoolType::FlyEffect:
        case PoolType::Firework:
        case PoolType::Lipao:
        case PoolType::BoxBom:
        case PoolType::Bom:
        case PoolType::DragEffect:
        case PoolType::Star:
        case PoolType::Max:
            break;
    }
    return {};
}

PoolsGeneral::PoolsGeneral(PoolType _type) : PoolsGeneral(_type, FactoryOf(_type)) {}

PoolsGeneral::PoolsGeneral(PoolType _type, Factory factory) : t(std::move(factory)) {
    type = _type;
}

IPool* PoolsGeneral::Get() {
    IPool* object = nullptr;
    if (queue.empty()) {
        if (!t) {
            engine::Log::Error(std::string("no pooled class is registered for kind ") +
                               PoolTypeName(type));
            return nullptr;
        }
        CreateCount(CreateCount() + 1);
        object = Keep(t());
    } else {
        object = queue.front();
        queue.pop_front();
    }
    object->_Reseted(false);
    return object;
}
