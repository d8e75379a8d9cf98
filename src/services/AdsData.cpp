/*
 * Reads the ad unit lists, the publisher and the privacy page from the configuration. Each slot's
 * getter only names its key and leaves the checks to List, while the publisher and the privacy
 * page fall back to an empty string without a log entry. Nothing is kept here, so each call reads
 * the configuration again.
 */
#include "services/AdsData.h"

#include "platform/engine/Config.h"
#include "platform/engine/Log.h"

std::vector<std::string> AdsData::List(const char* key) {
    if (!engine::Config::Has(key)) {
        engine::Log::Error(std::string("Ads: the configuration has no ") + key +
                           "; the slot loads nothing");
        // A missing key gives the same result as an empty list, so callers need no separate case
        // for it.
        return {};
    }
    std::vector<std::string> ids;
    for (std::string& id : engine::Config::StringList(key)) {
        if (id.empty()) {
            engine::Log::Error(std::string("Ads: an empty identifier in ") + key + " is left out");
            // The other entries keep their order: "a", "", "b" comes back as "a", "b".
            continue;
        }
        ids.push_back(std::move(id));
    }
    return ids;
}

std::vector<std::string> AdsData::_BannerIDs() {
    return List("ads.banner_top");
}
std::vector<std::string> AdsData::_BtmBannerIDs() {
    return List("ads.banner_bottom");
}
std::vector<std::string> AdsData::_BigBannerIDs() {
    return List("ads.banner_big");
}
std::vector<std::string> AdsData::_VideoIDs1() {
    return List("ads.video1");
}
std::vector<std::string> AdsData::_VideoIDs2() {
    return List("ads.video2");
}
std::vector<std::string> AdsData::_IntersIDs() {
    return List("ads.interstitial");
}

std::string AdsData::Publisher() {
    return engine::Config::Has("ads.publisher") ? engine::Config::String("ads.publisher")
                                                : std::string();
}

std::string AdsData::PrivacyUrl() {
    return engine::Config::Has("privacy.url") ? engine::Config::String("privacy.url")
                                              : std::string();
}
