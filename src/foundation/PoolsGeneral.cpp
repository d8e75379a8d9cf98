#include "foundation/PoolsGeneral.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/engine/Log.h"

namespace {

// One factory per kind, in the order of PoolType. The game puts a kind's factory in its slot
// when it starts (the board's tiles, the effects); until then that kind's pool creates nothing
// and says so in the log.
std::array<PoolsGeneral::Factory, static_cast<std::size_t>(PoolType::Max)>& Factories() {
    static std::array<PoolsGeneral::Factory, static_cast<std::size_t>(PoolType::Max)> table;
    return table;
}

}  // namespace

void PoolsGeneral::Register(PoolType type, Factory factory) {
    const auto slot = static_cast<std::size_t>(type);
    if (slot >= Factories().size()) {
        engine::Log::Error(std::string("no pool kind to register a class for: ") +
                           PoolTypeName(type));
        return;
    }
    Factories()[slot] = std::move(factory);
}

bool PoolsGeneral::IsRegistered(PoolType type) {
    const auto slot = static_cast<std::size_t>(type);
    return slot < Factories().size() && static_cast<bool>(Factories()[slot]);
}

PoolsGeneral::Factory PoolsGeneral::FactoryOf(PoolType type) {
    const auto slot = static_cast<std::size_t>(type);
    return slot < Factories().size() ? Factories()[slot] : Factory{};
}

PoolsGeneral::PoolsGeneral(PoolType _type) : PoolsGeneral(_type, FactoryOf(_type)) {}

PoolsGeneral::PoolsGeneral(PoolType _type, Factory factory) : t(std::move(factory)) {
    type = _type;
}

IPool* PoolsGeneral::Get() {
    IPool* object = nullptr;
    if (queue.empty()) {
        if (!t) {
            // The pool may have been made before the game registered its kind.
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
