#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk {

// The analytics SDK's local stand-in. Every call becomes one JSON line appended to
// "analytics.jsonl" in the data folder; when a line would take the file past the size limit, the
// file becomes "analytics.1.jsonl" (replacing the one before) and a fresh file begins. Calls made
// before Start are recorded all the same, without a key and channel. A file that cannot be written
// is one error in the log until a write succeeds again; the game goes on. A rotation that cannot
// move the file is one error too, and events are dropped rather than grow the file past the limit.
class Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kRotatedName = "analytics.1.jsonl";
    static constexpr std::size_t kDefaultRotateBytes = 1u << 20;

    static void Start(const std::string& appKey, const std::string& channel);
    static bool started();

    static void Event(const std::string& id, const std::string& label);
    static void Event(const std::string& id, const std::map<std::string, std::string>& attributes);
    static void StartLevel(const std::string& level);
    static void FinishLevel(const std::string& level);
    static void FailLevel(const std::string& level);
    static void Use(const std::string& item, int amount, double price);

    // The lines recorded in the data folder, oldest first (the rotated file, then the current
    // one). Lines that are not JSON objects are skipped.
    static std::vector<nlohmann::json> ReadBack();

    static void SetRotateBytes(std::size_t bytes);
    // Not started, counting from 1 again, the default size limit (tests, a restart).
    static void Reset();

  private:
    static void Record(nlohmann::json line);
};

}  // namespace sdk
