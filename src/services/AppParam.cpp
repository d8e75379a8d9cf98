/*
 * Forwards the language key to SDKUtils, so no copy is held here, and registers the reset of the
 * two notch values.
 */
#include "services/AppParam.h"

#include "platform/engine/StaticReset.h"
#include "services/SDKUtils.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, [] {
    AppParam::FitHeight = 0;
    AppParam::offxy = {};
});

}  // namespace

std::string AppParam::Lge() {
    return SDKUtils::inst().GetLanguage();
}

void AppParam::Lge(const std::string& value) {
    SDKUtils::inst().SetLanguage(value);
}
