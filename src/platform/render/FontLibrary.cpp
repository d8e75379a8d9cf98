/*
 * Settles one regular and one bold file path per face when the library is built, then opens fonts
 * only as they are asked for. Get turns a request into a key of face, pixel size, weight and
 * outline, answers from open_ when that key is known, and otherwise opens the font over the memory
 * that Map keeps per path. Open fonts go on reading from that memory, so the destructor closes
 * fonts first, unmaps next and quits SDL_ttf last. Shared builds the one instance at its first
 * call; Shutdown and UseFiles delete it, and with it every font pointer handed out before.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/render/FontMatch.h"

namespace render {

namespace {

// The rows of kFaces are indexed by the value of Face, so they must stay in the enum's order.
// Unused path slots are null, which FirstExisting passes over.
struct FaceFiles {
    const char* family;  // for fontconfig when no known path exists
    std::array<const char*, 3> regular;
    std::array<const char*, 3> bold;
};

// Debian's locations first; fontconfig finds them elsewhere.
const FaceFiles kFaces[] = {
    {"Noto Sans",
     {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
      "/usr/share/fonts/noto/NotoSans-Regular.ttf", nullptr},
     {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", "/usr/share/fonts/noto/NotoSans-Bold.ttf",
      nullptr}},
    {"Noto Sans Arabic",
     {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
      "/usr/share/fonts/noto/NotoSansArabic-Regular.ttf", nullptr},
     {"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",
      "/usr/share/fonts/noto/NotoSansArabic-Bold.ttf", nullptr}},
    {"Droid Sans Fallback",
     {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
      "/usr/share/fonts/truetype/droid/DroidSansFallback.ttf", nullptr},
     {nullptr, nullptr, nullptr}},
    {"NanumGothic",
     {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", nullptr, nullptr},
     {"/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf", nullptr, nullptr}},
    {"Noto Color Emoji",
     {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
      "/usr/share/fonts/noto/NotoColorEmoji.ttf", nullptr},
     {nullptr, nullptr, nullptr}},
};

// The earliest path in the array wins. The error_code overload keeps an unreadable directory from
// throwing; such a path just counts as absent, and an empty string means that none was found.
std::string FirstExisting(const std::array<const char*, 3>& paths) {
    for (const char* p : paths) {
        std::error_code ec;
        if (p != nullptr && std::filesystem::is_regular_file(p, ec)) {
            return p;
        }
    }
    return {};
}

// Hands out the pointer itself by reference, so that Shutdown can delete and clear it and a later
// Shared call can build a new library in its place.
FontLibrary*& Instance() {
    static FontLibrary* instance = nullptr;
    return instance;
}

}  // namespace

FontLibrary& FontLibrary::Shared() {
    auto& inst = Instance();
    if (inst == nullptr) {
        inst = new FontLibrary();
    }
    return *inst;
}

void FontLibrary::Shutdown() {
    delete Instance();
    Instance() = nullptr;
}

void FontLibrary::UseFiles(const std::map<Face, std::string>& files) {
    // The old library has to go first: its destructor quits SDL_ttf, and a new one built before
    // that would see it running, skip TTF_Init and then have it stopped underneath.
    Shutdown();
    Instance() = new FontLibrary(files);
}

FontLibrary::FontLibrary(const std::map<Face, std::string>& files) {
    // On failure every path in files_ stays empty, so Has is false and Get returns null for each
    // face, and ttfReady_ stays false so the destructor does not quit what never started.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        engine::Log::Error(std::string("Fonts: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    ttfReady_ = true;
    for (int f = 0; f < static_cast<int>(Face::Count); ++f) {
        const FaceFiles& faceFiles = kFaces[f];
        const auto given = files.find(static_cast<Face>(f));
        std::string regular;
        // A given entry replaces the search entirely: if its path is no regular file, the face
        // counts as missing and the system's fonts are not tried. Faces absent from the map are
        // searched for as usual.
        if (given != files.end()) {
            std::error_code ec;
            regular = std::filesystem::is_regular_file(given->second, ec) ? given->second : "";
        } else {
            regular = FirstExisting(faceFiles.regular);
            if (regular.empty()) {
                regular = FontFileOfFamily(faceFiles.family, false);
            }
        }
        if (regular.empty()) {
            engine::Log::Error(std::string("Fonts: no file for ") + faceFiles.family +
                               "; its text falls back to the other fonts");
            continue;
        }
        // A given face gets no bold file, so its bold text comes from the given font too, instead
        // of from a system file of another design.
        std::string bold = given != files.end() ? std::string() : FirstExisting(faceFiles.bold);
        files_[f][0] = regular;
        // Without a bold file the regular one is emboldened by SDL_ttf.
        files_[f][1] = bold;
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    open_.clear();
    for (auto& [path, m] : mapped_) {
        if (m.data != nullptr) {
            munmap(m.data, m.size);
        }
    }
    mapped_.clear();
    if (ttfReady_) {
        TTF_Quit();
    }
}

bool FontLibrary::Has(Face face) const {
    return !files_[static_cast<int>(face)][0].empty();
}

// Bold falls back to the regular path when there is no bold file. For a missing face the result is
// an empty string.
const std::string& FontLibrary::File(Face face, bool bold) const {
    const auto& pair = files_[static_cast<int>(face)];
    return bold && !pair[1].empty() ? pair[1] : pair[0];
}

// The library keeps ownership of the font: callers must not close it, and it lives until Shutdown
// or UseFiles.
_TTF_Font* FontLibrary::Get(Face face, int pixelSize, bool bold, int outline) {
    if (!Has(face)) {
        return nullptr;
    }
    if (face == Face::Emoji) {
        // Fixing all three values before the key is built gives every emoji request the same key,
        // so one font serves them all.
        pixelSize = kEmojiStrike;
        bold = false;
        outline = 0;
    }
    if (face == Face::Arabic) {
        // Noto Sans Arabic's letters and marks stand taller and reach lower than Latin ones of
        // the same size: at nine tenths they sit in the same lines as the other languages.
        pixelSize = static_cast<int>(std::lround(static_cast<float>(pixelSize) * kArabicScale));
    }
    // The key uses the size after scaling: Arabic asked for at 16 gives 14.4 and is opened and
    // stored as 14. Sizes below 1 become 1.
    pixelSize = std::max(1, pixelSize);
    outline = std::clamp(outline, 0, 32);
    const auto key = std::make_tuple(static_cast<int>(face), pixelSize, bold, outline);
    auto it = open_.find(key);
    if (it != open_.end()) {
        return it->second;
    }
    const std::string& path = File(face, bold);
    TTF_Font* font = nullptr;
    if (const Mapping* m = Map(path)) {
        // The 1 makes SDL_ttf free the stream along with the font; the mapped bytes stay Map's.
        // Map refuses files of 1 << 30 bytes or more, so the size fits an int.
        font = TTF_OpenFontRW(SDL_RWFromConstMem(m->data, static_cast<int>(m->size)), 1, pixelSize);
    } else {
        font = TTF_OpenFont(path.c_str(), pixelSize);
    }
    if (font == nullptr) {
        engine::Log::Error("Fonts: cannot open " + path + ": " + TTF_GetError());
    } else {
        // Only for a face without a bold file, since a real bold font would otherwise be thickened
        // twice.
        if (bold && files_[static_cast<int>(face)][1].empty()) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
        if (face == Face::Arabic) {
            TTF_SetFontScriptName(font, "Arab");
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (outline > 0) {
            // Style and outline stay set on the font object, which is why both weight and outline
            // belong to the key.
            TTF_SetFontOutline(font, outline);
        }
    }
    // A failed open is stored as null as well, so it is logged once and not tried again at each
    // request.
    open_[key] = font;
    return font;
}

// Failures are remembered as an entry with null data, so a bad file is not opened again. The
// returned pointer stays good while other files are added, because std::map does not move its
// entries.
const FontLibrary::Mapping* FontLibrary::Map(const std::string& path) {
    if (auto it = mapped_.find(path); it != mapped_.end()) {
        return it->second.data != nullptr ? &it->second : nullptr;
    }
    Mapping m;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // mmap rejects a length of zero, so an empty file is ruled out beforehand.
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1 << 30)) {
        void* p =
            mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            m.data = p;
            m.size = static_cast<std::size_t>(st.st_size);
        }
    }
    if (fd >= 0) {
        // The mapping stays valid after its descriptor is closed.
        close(fd);
    }
    auto& slot = mapped_[path] = m;
    return slot.data != nullptr ? &slot : nullptr;
}

// Which glyphs a font has does not depend on its size, so one small size answers for all of them.
// A missing face provides nothing.
bool FontLibrary::Provides(Face face, char32_t cp) {
    TTF_Font* font = Get(face, face == Face::Emoji ? kEmojiStrike : 16, false);
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
}

// Gives 0 when there is no emoji font, which callers must check before dividing by it.
int FontLibrary::EmojiStrikeHeight() {
    TTF_Font* font = Get(Face::Emoji, kEmojiStrike, false);
    return font != nullptr ? TTF_FontHeight(font) : 0;
}

}  // namespace render
