#include "services/AppParam.h"

#include "services/SDKUtils.h"

std::string AppParam::Lge() {
    return SDKUtils::inst().GetLanguage();
}

void AppParam::Lge(const std::string& value) {
    SDKUtils::inst().SetLanguage(value);
}
