#include "foundation/PoolsGeneral.h"

#include <array>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "puzzle/LLLBox.h"

namespace {

template <class T>
std::unique_ptr<IPool> Make() {
    return std::unique_ptr<IPool>(new T());
}

std::array<PoolsGeneral::Factory, static_cast<std::size_t>(PoolType::Max)>& Registered() {
    static std::array<PoolsGeneral::Factory, static_cast<std::size_t>(PoolType::Max)> table;
    return table;
}

}  // namespace

void PoolsGeneral::SetFactory(PoolType type, Factory factory) {
    const auto i = static_cast<std::size_t>(type);
    if (type == PoolType::LLLBox || i >= Registered().size()) {
        return;
    }
    Registered()[i] = std::move(factory);
}

PoolsGeneral::Factory PoolsGeneral::FactoryOf(PoolType type) {
    // One entry per kind, in the order of PoolType. The effect classes (FlyEffect, Firework,
    // Lipao, BoxBom, Bom, DragEffect, Star) live with the board screen, which registers them
    // with SetFactory; until then their pools create nothing and say so in the log.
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
            return Registered()[static_cast<std::size_t>(type)];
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
            // The class may have been registered after this pool was made.
            t = FactoryOf(type);
        }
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
