/*
 * Gives each pooled kind a fixed printable name for log messages.
 */
#include "foundation/PoolType.h"

const char* PoolTypeName(PoolType type) {
    switch (type) {
        case PoolType::LLLBox:
            return "LLLBox";
        case PoolType::FlyEffect:
            return "FlyEffect";
        case PoolType::Firework:
            return "Firework";
        case PoolType::Lipao:
            return "Lipao";
        case PoolType::BoxBom:
            return "BoxBom";
        case PoolType::Bom:
            return "Bom";
        case PoolType::DragEffect:
            return "DragEffect";
        case PoolType::Star:
            return "Star";
        // There is no default label, so a compiler can warn when a new kind lacks a case. Unlisted
        // values reach the final return.
        case PoolType::Max:
            break;
    }
    return "Max";
}
