#pragma once

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace toolsupport {

// The command line of a build-time generator: one argument, the folder its output goes to, made
// if it does not exist. Returns 0 with the folder set, or the exit code after saying why.
inline int OutputFolder(int argc, char** argv, std::filesystem::path& folder) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot make %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace toolsupport
