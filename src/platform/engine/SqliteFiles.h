#pragma once

#include <ctime>
#include <string>

namespace engine {

// An SQLite URI ("file:…") for a path, so that query parameters can be added ("?mode=ro"): the
// characters a URI gives a meaning are escaped.
inline std::string SqliteFileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* const kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

// The suffix of a file moved aside now ("20270103-093000", UTC), so that files moved aside at
// different times keep apart.
inline std::string SqliteAsideStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

}  // namespace engine
