#pragma once

#include <string>
#include <vector>

// The ad unit identifiers of the six slots, from the configuration (ads.*). Read when the slots
// are built; empty entries are dropped with one error, so a slot never loads a blank unit.
class AdsData {
  public:
    static std::vector<std::string> _BannerIDs();
    static std::vector<std::string> _BtmBannerIDs();
    static std::vector<std::string> _BigBannerIDs();
    static std::vector<std::string> _VideoIDs1();
    static std::vector<std::string> _VideoIDs2();
    static std::vector<std::string> _IntersIDs();

    // The publisher and the privacy page the consent request names.
    static std::string Publisher();
    static std::string PrivacyUrl();

    static std::vector<std::string> List(const char* key);
};
