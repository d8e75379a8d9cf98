#pragma once

#include <string>
#include <string_view>

// The assets folder the program uses when no --assets is given. An installed program finds its
// assets from where it is (`installedRelative`, from the program's folder), so an installed tree
// runs from any working folder and may be moved as a whole; a program in its build folder uses
// the source tree's assets (`sourceAssets`). A folder counts only when it holds the game's
// configuration.
std::string DefaultAssetsFolder(const std::string& programPath, std::string_view installedRelative,
                                const std::string& sourceAssets);

// The running program's own file (through /proc/self/exe, else `argv0` as given).
std::string ProgramPath(const char* argv0);
