#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/KeyValueStore.h"

namespace engine {

// The one key-value store of the process, opened from the persistent data folder at start-up.
// Until it is opened (and in tests) it is an in-memory store, so reads and writes always have
// somewhere to go.
class PlatformStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens dataDir/prefs.sqlite (creating the folder if needed). On failure logs an error,
    // keeps the game running on an in-memory store and returns false.
    static bool Open(const std::string& dataDir);
    static bool OpenFile(const std::string& path);
    static void OpenInMemory();
    // Closes the file (the write-ahead journal is folded into it) and falls back to memory.
    static void Close();

    static KeyValueStore& Get();
    static bool IsPersistent() { return !Get().path().empty(); }

    // Direct access without any cache, for the few keys that bypass the cached store.
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Get().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Get().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Get().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) {
        Get().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Get().HasInt(key) || Get().HasString(key); }

  private:
    static std::unique_ptr<KeyValueStore>& Slot();
};

}  // namespace engine
