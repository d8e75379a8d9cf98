#include "platform/engine/PlatformStore.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace engine {

std::unique_ptr<KeyValueStore>& PlatformStore::Slot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

bool PlatformStore::Open(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("Preference store: cannot create the data folder " + dataDir + " (" +
                   ec.message() + "); keeping this run's preferences in memory only");
        OpenInMemory();
        return false;
    }
    return OpenFile((std::filesystem::path(dataDir) / kFileName).string());
}

bool PlatformStore::OpenFile(const std::string& path) {
    Slot().reset();
    Slot() = KeyValueStore::Open(path);
    if (Slot()) {
        return true;
    }
    Log::Error("Preference store: keeping this run's preferences in memory only");
    Slot() = KeyValueStore::OpenInMemory();
    return false;
}

void PlatformStore::OpenInMemory() {
    Slot().reset();
    Slot() = KeyValueStore::OpenInMemory();
}

void PlatformStore::Close() {
    OpenInMemory();
}

KeyValueStore& PlatformStore::Get() {
    auto& slot = Slot();
    if (!slot) {
        slot = KeyValueStore::OpenInMemory();
    }
    return *slot;
}

}  // namespace engine
