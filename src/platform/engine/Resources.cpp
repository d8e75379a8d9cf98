/*
 * Turns a relative resource name into a file below an ordered list of root folders and keeps what
 * was loaded in one process-wide cache. A load looks in the map of its kind first, then searches
 * the roots, reads the file and stores the result; a null result is not stored, so a later call
 * searches again. Audio clips differ in that the back-end opens the file, and a cached clip counts
 * only for the back-end that made it. Replacing the roots empties the maps, because the same name
 * may then lead to another file.
 */
#include "platform/engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace engine {
namespace {

const StaticReset kProcessReset(StaticReset::Stage::Platform, &Resources::Reset);

}  // namespace

namespace fs = std::filesystem;

namespace {

#ifdef PELMORA_SOURCE_ASSETS
const char* const kDefaultAssetRoot = PELMORA_SOURCE_ASSETS;
#else
const char* const kDefaultAssetRoot = "assets";
#endif

std::vector<std::string> RootsBelow(std::string assetRoot) {
    std::vector<std::string> roots{std::move(assetRoot)};
#ifdef PELMORA_GENERATED_ASSETS
    roots.emplace_back(PELMORA_GENERATED_ASSETS);
#endif
    return roots;
}

std::vector<std::string> DefaultRoots() {
    return RootsBelow(kDefaultAssetRoot);
}

// The keys are the paths as asked for, not the files found, so "tables/a" and "tables/a.json" are
// loaded and kept as two entries even when they lead to one file.
struct Cache {
    std::vector<std::string> roots = DefaultRoots();
    Resources::ImageDecoder decoder;
    // The transparent std::less<> lets find() take a string_view without building a string for
    // each lookup.
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> texts;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> effects;
    std::map<std::string, std::shared_ptr<const ImageResource>, std::less<>> images;
    // The back-end's address serves only to tell whose clip this is; it is compared, never called
    // through.
    std::map<std::string, std::pair<const AudioBackend*, AudioClipPtr>, std::less<>> clips;
};

Cache& C() {
    static Cache cache;
    return cache;
}

// Binary mode keeps picture bytes unchanged where text mode would translate line ends. An empty
// file gives an empty string and true; false means it could not be opened.
bool ReadFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Tests the path before Resolve tests it again, so that a refused path and a missing file get
// different log lines; Resolve alone answers none for both.
std::optional<std::string> Find(std::string_view kind, std::string_view path,
                                const std::vector<std::string>& extensions) {
    if (!Resources::IsSafePath(path)) {
        Log::Error("Resources: refused " + std::string(kind) + " path \"" + std::string(path) +
                   "\" (it must stay inside the asset folders)");
        return std::nullopt;
    }
    auto file = Resources::Resolve(path, extensions);
    if (!file) {
        Log::Error("Resources: no " + std::string(kind) + " \"" + std::string(path) +
                   "\" in the asset folders");
    }
    return file;
}

struct FileContent {
    std::string file;
    std::string content;
};

// Finds a resource and reads its file whole; logs why when either fails.
std::optional<FileContent> FindAndRead(std::string_view kind, std::string_view path,
                                       const std::vector<std::string>& extensions) {
    auto file = Find(kind, path, extensions);
    if (!file)
        return std::nullopt;
    FileContent found{*file, {}};
    if (!ReadFile(found.file, found.content)) {
        Log::Error("Resources: cannot read " + found.file);
        return std::nullopt;
    }
    return found;
}

// The order matters: with spark.png and spark.jpg in the same root, "spark" finds the .png.
const std::vector<std::string> kText = {".txt", ".json", ".tsv", ".csv"};
const std::vector<std::string> kImage = {".png", ".jpg", ".jpeg", ".bmp"};
const std::vector<std::string> kAudio = {".wav", ".ogg", ".mp3"};
const std::vector<std::string> kEffect = {".json"};

}  // namespace

void Resources::SetAssetRoot(std::string root) {
    SetRoots(RootsBelow(std::move(root)));
}

const std::string& Resources::AssetRoot() {
    static const std::string none;
    // SetRoots accepts an empty list, so a static string backs the reference in that case.
    // Otherwise the reference points into the root list and must not be kept across a change of
    // roots.
    return C().roots.empty() ? none : C().roots.front();
}

void Resources::SetRoots(std::vector<std::string> roots) {
    C().roots = std::move(roots);
    ClearCache();
}

const std::vector<std::string>& Resources::roots() {
    return C().roots;
}

// Judges the text alone and does not touch the disk. Only a whole ".." part is refused: "a/../b"
// fails, while "a..b" passes.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    for (const auto& part : fs::path(std::string(path))) {
        if (part == "..")
            return false;
    }
    return true;
}

std::optional<std::string> Resources::Resolve(std::string_view path,
                                              const std::vector<std::string>& extensions) {
    if (!IsSafePath(path))
        return std::nullopt;
    // With an error_code, is_regular_file answers false on a file system error instead of
    // throwing, and the search goes on.
    std::error_code ec;
    // All forms of the name are tried in one root before the next, so root order outranks
    // extension order: with roots A and B, A/x.jpg is chosen over B/x.png.
    for (const auto& root : C().roots) {
        const fs::path base = fs::path(root) / std::string(path);
        if (fs::is_regular_file(base, ec))
            return base.string();
        for (const auto& ext : extensions) {
            fs::path withExt = base;
            // Appends to the whole name rather than replacing an extension, so "a.b" is tried as
            // "a.b.png".
            withExt += ext;
            if (fs::is_regular_file(withExt, ec))
                return withExt.string();
        }
    }
    return std::nullopt;
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view path) {
    auto& cache = C().texts;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    auto found = FindAndRead("text", path, kText);
    if (!found)
        return nullptr;
    // Callers share ownership with the cache, so ClearCache leaves a text alive for whoever still
    // holds it.
    auto shared = std::make_shared<const std::string>(std::move(found->content));
    cache.emplace(std::string(path), shared);
    return shared;
}

std::shared_ptr<const nlohmann::json> Resources::LoadEffect(std::string_view path) {
    auto& cache = C().effects;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    auto found = FindAndRead("effect", path, kEffect);
    if (!found)
        return nullptr;
    // A syntax error ends here as a log line and null. Nothing has been cached by then, so the
    // next call reads the file again.
    try {
        auto shared = std::make_shared<const nlohmann::json>(nlohmann::json::parse(found->content));
        cache.emplace(std::string(path), shared);
        return shared;
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Resources: effect " + found->file + " is not valid JSON: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<const ImageResource> Resources::LoadImage(std::string_view path) {
    auto& cache = C().images;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    auto found = FindAndRead("image", path, kImage);
    if (!found)
        return nullptr;
    auto image = std::make_shared<ImageResource>();
    image->path = std::string(path);
    image->file = found->file;
    image->bytes.assign(found->content.begin(), found->content.end());
    // A non-null result does not promise a decoded picture: without a decoder, or when it fails,
    // the image is still returned and cached with decoded null. A decoder installed later reaches
    // it only after the cache is cleared.
    if (C().decoder) {
        image->decoded = C().decoder(image->file, image->bytes);
        if (!image->decoded)
            Log::Error("Resources: cannot decode the picture " + found->file);
    }
    std::shared_ptr<const ImageResource> shared = std::move(image);
    cache.emplace(std::string(path), shared);
    return shared;
}

AudioClipPtr Resources::LoadAudioClip(std::string_view path) {
    AudioBackend& backend = Audio::Backend();
    auto& cache = C().clips;
    if (auto it = cache.find(path); it != cache.end() && it->second.first == &backend) {
        return it->second.second;
    }
    auto file = Find("audio clip", path, kAudio);
    if (!file)
        return nullptr;
    AudioClipPtr clip = backend.LoadClip(*file);
    if (!clip)
        return nullptr;  // the back-end has logged why
    // Assigns rather than emplaces, because an earlier back-end's clip may still sit under this
    // key and emplace would leave it there.
    cache[std::string(path)] = {&backend, clip};
    return clip;
}

void Resources::SetImageDecoder(ImageDecoder decoder) {
    C().decoder = std::move(decoder);
}

// Leaves the roots and the decoder in place; Reset is what restores those.
void Resources::ClearCache() {
    Cache& c = C();
    c.texts.clear();
    c.effects.clear();
    c.images.clear();
    c.clips.clear();
}

void Resources::Reset() {
    ClearCache();
    C().roots = DefaultRoots();
    C().decoder = nullptr;
}

}  // namespace engine
