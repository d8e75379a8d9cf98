#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The values that tie the game to outside services and to this machine (support address, store
// and privacy pages, ad units, games-service identifiers, the log server, what the desktop's
// native side answers). They never stand in the code.
//
// The defaults file of the assets declares every key, and its value's kind (text, whole number,
// number, true/false or a list of texts); a user file in the data folder and KEY=VALUE overrides
// from the command line change them, in that order. A malformed file, an unknown key or a value
// of the wrong kind logs one error and leaves the value before it standing. Only regular files
// of at most 1 MiB are read (a pipe in a file's place never blocks the start).
class Config {
  public:
    // Replaces everything with the defaults file, then applies the user file (when it exists;
    // an empty name skips it) and the overrides. Returns false when the defaults themselves
    // cannot be read, leaving no keys.
    static bool Load(const std::string& defaultsFile, const std::string& userFile,
                     const std::vector<std::string>& overrides);
    // Applies one KEY=VALUE; false (with the error logged) when it is refused.
    static bool Override(std::string_view assignment);

    static bool Has(std::string_view key);
    // Reading a key that is not declared, or as another kind, logs an error and gives the empty
    // value of the kind.
    static std::string String(std::string_view key);
    static std::int64_t Integer(std::string_view key);
    static double Number(std::string_view key);
    static bool Flag(std::string_view key);
    static std::vector<std::string> StringList(std::string_view key);

    static const nlohmann::json& values();
    // No keys at all (tests; the process reset).
    static void Reset();
};

}  // namespace engine
