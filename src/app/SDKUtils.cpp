/*
 * Makes the bridge on first use; SetInst and Reset destroy it, ending references from inst().
 */
#include "app/SDKUtils.h"

ISDKUtils& SDKUtils::inst() {
    if (!_inst) {
        _inst = std::make_unique<ISDKUtils>();
    }
    return *_inst;
}

void SDKUtils::SetInst(std::unique_ptr<ISDKUtils> bridge) {
    _inst = std::move(bridge);
}

void SDKUtils::Reset() {
    _inst.reset();
}
