#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"

namespace engine {

// A picture file: its bytes, and what the renderer's decoder made of them (none headless).
struct ImageResource {
    std::string path;  // as asked for, e.g. "Effect/spark"
    std::string file;  // the file found
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<void> decoded;
};

// Resources by path below the asset folders, as "Effect/flareStar" or "tables/Language.txt": the
// extension may be left out. Each is loaded once and kept. A missing resource logs an error and
// yields none; a path that leaves the asset folders (an absolute path, "..") is refused the same
// way.
class Resources {
  public:
    using ImageDecoder = std::function<std::shared_ptr<void>(
        const std::string& file, const std::vector<std::uint8_t>& bytes)>;

    // The one asset folder of the run (assets/ by default, or the folder given on the command
    // line), set once at start; every table, clip, effect, picture and package is read below it.
    // The files the build generates (synthesised sounds) are looked up after it, so a folder
    // that ships its own copies wins. Clears the cache.
    static void SetAssetRoot(std::string root);
    static const std::string& AssetRoot();
    // The folders searched, in order; SetRoots replaces all of them (the first one becomes the
    // asset root).
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();

    static std::shared_ptr<const std::string> LoadText(std::string_view path);
    // Effect definitions are JSON descriptions ("Effect/BoxBom" -> Effect/BoxBom.json).
    static std::shared_ptr<const nlohmann::json> LoadEffect(std::string_view path);
    static std::shared_ptr<const ImageResource> LoadImage(std::string_view path);
    // Through the current audio back-end.
    static AudioClipPtr LoadAudioClip(std::string_view path);

    // The renderer installs its decoder; pictures loaded before keep what they had.
    static void SetImageDecoder(ImageDecoder decoder);

    // The file a path names, trying the extensions given (the path itself first); none when it
    // is missing or unsafe. Logs nothing.
    static std::optional<std::string> Resolve(std::string_view path,
                                              const std::vector<std::string>& extensions);
    static bool IsSafePath(std::string_view path);

    static void ClearCache();
    // The default asset root, no decoder, empty cache (tests).
    static void Reset();
};

}  // namespace engine
