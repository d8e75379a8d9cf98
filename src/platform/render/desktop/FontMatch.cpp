// Fonts the known paths miss, found by fontconfig.
#include "platform/render/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <memory>
#include <string>

#include "platform/engine/Log.h"

namespace render {

namespace {

std::string Compact(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (c != ' ') {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

}  // namespace

// Asks fontconfig for the file of a family. It always answers with some font; the answer is
// taken only when it is the family asked for (a bold asked of a family without one gives its
// regular face).
std::string FontFileOfFamily(const std::string& family, bool bold) {
    if (FcInit() == FcFalse) {
        engine::Log::Warning("Fonts: fontconfig could not be set up");
        return {};
    }
    const std::unique_ptr<FcPattern, void (*)(FcPattern*)> pattern(FcPatternCreate(),
                                                                   FcPatternDestroy);
    if (!pattern) {
        return {};
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (bold) {
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, void (*)(FcPattern*)> match(
        FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
    if (!match || result != FcResultMatch) {
        return {};
    }
    bool sameFamily = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (Compact(reinterpret_cast<const char*>(name)) == Compact(family)) {
            sameFamily = true;
            break;
        }
    }
    FcChar8* file = nullptr;
    if (!sameFamily || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return {};
    }
    return reinterpret_cast<const char*>(file);
}

}  // namespace render
