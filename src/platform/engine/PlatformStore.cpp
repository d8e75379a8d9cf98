/*
 * Owns the process's single key-value store and remembers when that store is only standing in for
 * a file that could not be opened for writing. Opening goes down a ladder: the writable file, the
 * same file read-only, then memory. Slot holds the store and Standing the path and reason; the two
 * must change together, since CanSave looks at Standing alone and TryToWrite uses its path to get
 * the file back.
 */
#include "platform/engine/PlatformStore.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace engine {

std::unique_ptr<KeyValueStore>& PlatformStore::Slot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

PlatformStore::Fallback& PlatformStore::Standing() {
    static Fallback fallback;
    return fallback;
}

bool PlatformStore::Open(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    if (ec) {
        Log::Error("Preference store: cannot create the data folder " + dataDir + " (" +
                   ec.message() + "); keeping this run's preferences in memory only");
        OpenInMemory();
        // Set after OpenInMemory, which clears the standing record.
        Standing() = {path, WriteProblem::NoFolder};
        return false;
    }
    return OpenFile(path);
}

bool PlatformStore::OpenFile(const std::string& path) {
    // The old store is released first, so opening the same path again does not put two stores on
    // it at once.
    Slot().reset();
    Standing() = {};
    WriteProblem problem = WriteProblem::None;
    std::string failure;
    Slot() = KeyValueStore::Open(path, &problem, &failure);
    if (Slot()) {
        return true;
    }
    if (problem == WriteProblem::None) {
        problem = WriteProblem::Failed;
    }
    if (failure.empty()) {
        failure = "Preference store " + path + " cannot be written";
    }
    Standing() = {path, problem};
    const std::string why = failure + " (" + KeyValueStore::WriteProblemName(problem) + ")";
    Slot() = KeyValueStore::OpenReadOnly(path);
    if (Slot()) {
        Log::Error(why +
                   "; showing the stored values read-only, changes wait until it can be "
                   "written");
        return false;
    }
    Log::Error(why + "; keeping this run's values in memory until it can be written");
    Slot() = KeyValueStore::OpenInMemory();
    return false;
}

void PlatformStore::OpenInMemory() {
    Slot().reset();
    Standing() = {};
    Slot() = KeyValueStore::OpenInMemory();
}

void PlatformStore::Close() {
    OpenInMemory();
}

// The reference lasts until the store is replaced by another open, Close or a successful
// TryToWrite, so fetch it anew instead of keeping it.
KeyValueStore& PlatformStore::Get() {
    auto& slot = Slot();
    if (!slot) {
        slot = KeyValueStore::OpenInMemory();
    }
    return *slot;
}

PlatformStore::WriteProblem PlatformStore::SaveProblem() {
    if (Standing().problem != WriteProblem::None) {
        return Standing().problem;
    }
    // A store that opened well may report a problem of its own here, while CanSave stays true.
    return Get().lastWriteProblem();
}

bool PlatformStore::CanSave() {
    return Standing().problem == WriteProblem::None;
}

bool PlatformStore::TryToWrite() {
    Fallback& standing = Standing();
    if (standing.problem == WriteProblem::None) {
        return true;
    }
    if (standing.problem == WriteProblem::NoFolder) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(standing.path).parent_path(), ec);
        if (ec) {
            return false;
        }
    }
    WriteProblem problem = WriteProblem::None;
    auto store = KeyValueStore::Reopen(standing.path, problem);
    if (!store) {
        // A new reason replaces the old one, for example when the folder can now be made but the
        // file still cannot be written; without one the earlier reason stands.
        if (problem != WriteProblem::None) {
            standing.problem = problem;
        }
        return false;
    }
    Log::Info("Preference store " + standing.path + " can be written again");
    Slot() = std::move(store);
    standing = {};
    return true;
}

}  // namespace engine
