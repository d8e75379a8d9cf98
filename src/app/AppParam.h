#pragma once

#include <string>

// Application-wide values.
class AppParam {
  public:
    // The interface language key, one of the ten of ISDKUtils::Fonts().
    static std::string Lge();
    static void Lge(const std::string& value);
};
