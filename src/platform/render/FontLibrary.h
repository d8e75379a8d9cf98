#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace render {

// The faces of the fallback chain, in the order in which they are asked for a glyph.
// Droid Sans Fallback as Debian ships it has almost no Hangul syllables, so Korean has a face of
// its own.
enum class Face { Latin, Arabic, Cjk, Korean, Emoji, Count };

// Finds the font files of the chain and keeps one opened font per face, size and weight. A face
// whose file is missing logs one error and is skipped, so text falls back to the next face.
class FontLibrary {
  public:
    static FontLibrary& Shared();
    // Closes every font and forgets the files (tests, shutdown).
    static void Shutdown();
    // Starts afresh with the given faces taken from these files instead of the system's (tests
    // of a missing or broken font; an empty path is a missing font).
    static void UseFiles(const std::map<Face, std::string>& files);

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool Has(Face face) const;
    const std::string& File(Face face, bool bold) const;
    // None when the face is missing. Emoji ignores the size: it has a single bitmap strike, which
    // callers scale.
    _TTF_Font* Get(Face face, int pixelSize, bool bold, int outline = 0);
    bool Provides(Face face, char32_t cp);
    // The emoji strike's height in pixels.
    int EmojiStrikeHeight();

    static constexpr int kEmojiStrike = 109;
    // Arabic is drawn at this share of the size asked for.
    static constexpr float kArabicScale = 0.9f;

  private:
    explicit FontLibrary(const std::map<Face, std::string>& files = {});
    std::string files_[static_cast<int>(Face::Count)][2];
    std::map<std::tuple<int, int, bool, int>, _TTF_Font*> open_;
    // Font files mapped into memory once: every size opens from the mapping, without reading.
    struct Mapping {
        void* data = nullptr;
        std::size_t size = 0;
    };
    std::map<std::string, Mapping> mapped_;
    const Mapping* Map(const std::string& path);
    bool ttfReady_ = false;
};

}  // namespace render
