// A UI package folder, in one of two forms:
//  - the text of one component file, which replaces components/Button.json (the button the other
//    components place) in a copy of the shipped showcase package;
//  - a whole package as a bundle of files, each introduced by a line "=== <path>" (package.json
//    or components/<Name>.json), the form of the shared repro files.
// The package is loaded (which builds every component once), some of its components are put on
// stage and drawn, and their transitions and timers run for a moment.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "JsonMutator.h"
#include "platform/render/Offscreen.h"
#include "platform/render/TreeRenderer.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"

namespace fs = std::filesystem;

namespace {

std::string g_package;
std::string g_bundle;

void RemovePackageCopy() {
    std::error_code ec;
    fs::remove_all(fs::path(g_package).parent_path(), ec);
}

void WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Only the files a package has, under plain names: nothing outside the bundle's folder.
bool IsPackagePath(const std::string& path) {
    const std::string prefix = "components/";
    if (path == "package.json") {
        return true;
    }
    if (path.rfind(prefix, 0) != 0 || path.size() <= prefix.size() + 5 ||
        path.compare(path.size() - 5, 5, ".json") != 0) {
        return false;
    }
    const std::string name = path.substr(prefix.size());
    return name.find_first_of("/\\") == std::string::npos && name[0] != '.';
}

// Writes the files of a bundle into a fresh folder; the folder of the package.
std::string WriteBundle(std::string_view text) {
    std::error_code ec;
    fs::remove_all(g_bundle, ec);
    fs::create_directories(fs::path(g_bundle) / "components", ec);
    std::size_t at = 0;
    int files = 0;
    while (at < text.size() && files < 32) {
        const std::size_t eol = text.find('\n', at);
        const std::string header(text.substr(at, eol == std::string_view::npos ? eol : eol - at));
        at = eol == std::string_view::npos ? text.size() : eol + 1;
        const std::size_t next = text.find("\n=== ", at - 1);
        const std::size_t end = next == std::string_view::npos ? text.size() : next + 1;
        const std::string path = header.size() > 4 ? header.substr(4) : std::string();
        if (IsPackagePath(path)) {
            WriteFile(fs::path(g_bundle) / path, text.substr(at, end - at));
            ++files;
        }
        at = end;
    }
    return g_bundle;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    return fuzzsupport::MutateJson(data, size, maxSize, seed, 0, false);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    std::string folder = (fs::temp_directory_path() / "pelmora-fuzz-ui-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        return 1;
    }
    g_package = (fs::path(folder) / "Showcase").string();
    g_bundle = (fs::path(folder) / "Bundle").string();
    fs::copy(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Showcase", g_package,
             fs::copy_options::recursive);
    atexit(RemovePackageCopy);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string folder = g_package;
    if (text.rfind("=== ", 0) == 0) {
        folder = WriteBundle(text);
    } else {
        WriteFile(fs::path(g_package) / "components" / "Button.json", text);
    }
    ui::GRoot& root = ui::GRoot::inst();
    root.SetScreenSize(ui::GRoot::kDesignWidth, ui::GRoot::kDesignHeight);
    if (ui::UIPackage* package = ui::UIPackage::AddPackage(folder)) {
        std::vector<std::string> names = package->ComponentNames();
        if (names.size() > 4) {
            names.resize(4);
        }
        for (const std::string& name : names) {
            if (auto object = ui::UIPackage::CreateObject(package->name(), name)) {
                root.Add(std::move(object));
            }
        }
        for (int frame = 0; frame < 20; ++frame) {
            root.Update(1.0f / 30);
        }
        static render::Offscreen screen(160, 284);
        render::TreeRenderer::Draw(screen.canvas(), root);
    }
    ui::GRoot::ResetInstance();
    ui::UIPackage::RemoveAllPackages();
    return 0;
}
