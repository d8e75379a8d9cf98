/*
 * Works out the player's folders from environment variables, then brings an earlier layout into
 * them. The old and new data folders come from the same lookup, so both sit under one base.
 * Adopting works in a fixed order: the whole earlier folder, then config.json, then creating the
 * folders. A failed move changes `data` or `config` to the place where the files still are, so
 * read those fields after adopting.
 */
#include "platform/engine/UserFolders.h"

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty `env` means the process environment. The result may be null, which Base checks before
// use.
const char* Get(const UserFolders::Env& env, const char* name) {
    return env ? env(name) : std::getenv(name);
}

// The base folder of one kind: the variable when it is an absolute path, else HOME/fallback.
fs::path Base(const UserFolders::Env& env, const char* variable, const char* fallback) {
    const char* value = Get(env, variable);
    if (value != nullptr && *value != '\0' && fs::path(value).is_absolute()) {
        return value;
    }
    const char* home = Get(env, "HOME");
    // A relative HOME is refused as well, otherwise the folders would depend on the working
    // directory.
    if (home == nullptr || *home == '\0' || !fs::path(home).is_absolute()) {
        return {};
    }
    return fs::path(home) / fallback;
}

std::string Below(const fs::path& base, const char* name) {
    // An empty base has to stay empty: joined with the name it would give a relative path.
    return base.empty() ? std::string() : (base / name).string();
}

bool HoldsAnything(const fs::path& dir) {
    std::error_code ec;
    // A plain file at this path counts as content, and so does a folder that cannot be listed,
    // since is_empty then returns false. A missing path does not.
    return fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec));
}

// Says why an earlier folder that is there in some form cannot be looked into (a link that
// leads round in a loop or nowhere, a parent the game may not enter); silent when there is none.
void ReportUnreachable(const std::string& legacyData) {
    std::error_code ec;
    const fs::file_status target = fs::status(legacyData, ec);
    std::string why;
    if (target.type() == fs::file_type::none) {
        why = ec.message();
    } else if (target.type() == fs::file_type::not_found) {
        std::error_code linkError;
        // fs::status follows links, so a dangling link looks like a missing folder there;
        // symlink_status examines the link itself and tells the two apart.
        if (fs::is_symlink(fs::symlink_status(legacyData, linkError))) {
            why = "a link to nothing";
        }
    } else if (target.type() != fs::file_type::directory) {
        why = "not a folder";
    }
    if (!why.empty()) {
        Log::Error("Folders: the earlier folder " + legacyData + " cannot be read (" + why +
                   "); any progress in it is left as it is");
    }
}

}  // namespace

UserFolders UserFolders::FromEnvironment(const Env& env) {
    UserFolders f;
    f.data = Below(Base(env, "XDG_DATA_HOME", ".local/share"), "pelmora");
    f.config = Below(Base(env, "XDG_CONFIG_HOME", ".config"), "pelmora");
    f.state = Below(Base(env, "XDG_STATE_HOME", ".local/state"), "pelmora");
    return f;
}

std::string UserFolders::LegacyDataFolder(const Env& env) {
    return Below(Base(env, "XDG_DATA_HOME", ".local/share"), "Pelmora");
}

void UserFolders::AdoptEarlierFolder(const std::string& legacyData) {
    std::error_code ec;
    // Reported up front because is_directory below is false for such a folder, and the move would
    // be skipped without a word.
    if (!legacyData.empty() && legacyData != data) {
        ReportUnreachable(legacyData);
    }
    if (!legacyData.empty() && !data.empty() && legacyData != data &&
        fs::is_directory(legacyData, ec) && HoldsAnything(legacyData)) {
        if (HoldsAnything(data)) {
            Log::Warning("Folders: " + data + " is in use; the earlier folder " + legacyData +
                         " is left as it is");
        } else {
            fs::remove(data, ec);  // an empty folder gives way
            fs::create_directories(fs::path(data).parent_path(), ec);
            // The rename sets ec afresh, so only its own outcome is judged below. It fails across
            // file systems, for example, and the fallback then applies.
            fs::rename(legacyData, data, ec);
            if (ec) {
                Log::Error("Folders: cannot move " + legacyData + " to " + data + " (" +
                           ec.message() + "); the progress stays there");
                data = legacyData;
            } else {
                Log::Info("Folders: moved the progress from " + legacyData + " to " + data);
            }
        }
    }
    // Built after the move above, so `data` already names the folder that really holds the files,
    // moved or not.
    const fs::path oldConfig = data.empty() ? fs::path() : fs::path(data) / "config.json";
    const fs::path newConfig = config.empty() ? fs::path() : fs::path(config) / "config.json";
    // The check for an existing target matters: on POSIX a rename would replace the player's newer
    // config.json.
    if (!oldConfig.empty() && !newConfig.empty() && fs::is_regular_file(oldConfig, ec) &&
        !fs::exists(newConfig, ec)) {
        fs::create_directories(config, ec);
        fs::rename(oldConfig, newConfig, ec);
        if (ec) {
            Log::Error("Folders: cannot move " + oldConfig.string() + " to " + newConfig.string() +
                       " (" + ec.message() + "); it is read where it is");
            config = data;
        } else {
            Log::Info("Folders: moved config.json to " + config);
        }
    }
    for (const std::string* folder : {&data, &config, &state}) {
        if (!folder->empty()) {
            fs::create_directories(*folder, ec);
        }
    }
}

}  // namespace engine
