/*
 * Checks which assets folder is chosen for a given program path, using a small install tree in a
 * temporary folder, and that the running test finds its own executable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AssetsFolder.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetsFolder, AnInstalledProgramUsesTheAssetsBesideItAndABuiltOneTheSources) {
    const testsupport::TempDir dir("assets-folder");
    const fs::path prefix = fs::path(dir.path()) / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/pelmora/assets/config");
    std::ofstream(prefix / "share/pelmora/assets/config/pelmora.json") << "{}";
    fs::create_directories(fs::path(dir.path()) / "half/share/pelmora/assets");
    // Only the folder usr/bin is made, no program file in it. From there "../share/pelmora/assets"
    // leads to usr/share/pelmora/assets, and the strings are compared as text, so the answer must
    // come back with the ".." folded away.
    const std::string program = (prefix / "bin/pelmora").string();
    const struct {
        std::string program;
        const char* relative;
        std::string expected;
    } cases[] = {
        {program, "../share/pelmora/assets", (prefix / "share/pelmora/assets").string()},
        // An assets folder without the game's configuration is not the game's.
        {dir.File("half/bin/pelmora"), "../share/pelmora/assets", "/src/assets"},
        {dir.File("build/pelmora"), "../share/pelmora/assets", "/src/assets"},
        {program, "", "/src/assets"},
        {"", "../share/pelmora/assets", "/src/assets"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultAssetsFolder(c.program, c.relative, "/src/assets"), c.expected)
            << c.program << " + " << c.relative;
    }
}

TEST(AssetsFolder, TheProgramKnowsItsOwnFile) {
    // The argument names no real program, so the answer has to come from the system.
    EXPECT_TRUE(fs::equivalent(ProgramPath("ignored"), "/proc/self/exe"));
}

}  // namespace
