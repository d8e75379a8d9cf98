/*
 * Resolves the two asset folders and reads asset files whole. An override set at run time wins
 * over the compiled-in path, and an empty override counts as none, so setting an empty root
 * restores the default.
 */
#include "foundation/AssetFiles.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

namespace {

std::string& RootOverride() {
    static std::string root;
    return root;
}

std::string& GeneratedOverride() {
    static std::string root;
    return root;
}

}  // namespace

std::string AssetFiles::Root() {
    if (!RootOverride().empty()) {
        return RootOverride();
    }
    return PELMORA_SOURCE_ASSETS;
}

void AssetFiles::SetRoot(const std::string& root) {
    RootOverride() = root;
}

std::string AssetFiles::GeneratedRoot() {
    if (!GeneratedOverride().empty()) {
        return GeneratedOverride();
    }
#ifdef PELMORA_GENERATED_ASSETS
    return PELMORA_GENERATED_ASSETS;
#else
    // Without a compiled-in generated folder the ordinary root serves, including any override set
    // for it.
    return Root();
#endif
}

void AssetFiles::SetGeneratedRoot(const std::string& root) {
    GeneratedOverride() = root;
}

std::optional<std::string> AssetFiles::ReadText(const std::string& relativePath) {
    const std::string path = Root() + "/" + relativePath;
    // Binary mode keeps the bytes as stored, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("cannot read asset file " + path);
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
