/*
 * Works out where the program's own file is and, starting from that file's folder, whether an
 * installed assets folder exists; if not, the caller's source folder is returned.
 */
#include "app/AssetsFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string DefaultAssetsFolder(const std::string& programPath, std::string_view installedRelative,
                                const std::string& sourceAssets) {
    std::error_code ec;
    if (!programPath.empty() && !installedRelative.empty()) {
        // With "/opt/p/bin/pelmora" and "../share/pelmora" this gives "/opt/p/share/pelmora";
        // normalising takes the ".." out of the returned text.
        const fs::path installed =
            (fs::path(programPath).parent_path() / fs::path(installedRelative)).lexically_normal();
        if (fs::is_regular_file(installed / "config" / "pelmora.json", ec)) {
            return installed.string();
        }
    }
    return sourceAssets;
}

std::string ProgramPath(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) {
        return self.string();
    }
    if (argv0 == nullptr) {
        return {};
    }
    const fs::path given = fs::absolute(argv0, ec);
    return ec ? std::string() : given.string();
}
