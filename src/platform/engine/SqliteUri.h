#pragma once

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

}  // namespace engine
