/*
 * Reads and writes the window's place as a small JSON file and judges whether it still fits the
 * connected displays. Load passes the file's text to Parse, which accepts a place whole or rejects
 * it with a reason that Load logs; Save writes the output of ToJson. Loading does not check the
 * displays; that is left to IsOnScreen.
 */
#include "platform/render/WindowPlace.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"

namespace render {

namespace {

constexpr int kLimit = 1 << 20;  // farther than any desktop reaches

}  // namespace

// Fills the error only when it returns nothing. The four numbers must be present, while the two
// flags may be missing and then stay false.
std::optional<WindowPlace> WindowPlace::Parse(const std::string& text, std::string& error) {
    const auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    WindowPlace p;
    int* const fields[] = {&p.rect.x, &p.rect.y, &p.rect.w, &p.rect.h};
    const char* const names[] = {"x", "y", "width", "height"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto v = j.contains(names[i]) ? engine::JsonInteger<int>(j[names[i]]) : std::nullopt;
        if (!v || *v < -kLimit || *v > kLimit) {
            error = std::string("\"") + names[i] + "\" is not a whole number of points";
            return std::nullopt;
        }
        *fields[i] = *v;
    }
    for (const auto& [name, flag] :
         {std::pair{"maximised", &p.maximised}, std::pair{"fullscreen", &p.fullscreen}}) {
        if (j.contains(name)) {
            if (!j[name].is_boolean()) {
                error = std::string("\"") + name + "\" is not true or false";
                return std::nullopt;
            }
            *flag = j[name].get<bool>();
        }
    }
    // Out-of-range sizes within the limit are corrected, not refused: a width of 20000 becomes
    // 16384, whereas 2000000 was already rejected above.
    p.rect.w = std::clamp(p.rect.w, kMinWidth, kMaxSide);
    p.rect.h = std::clamp(p.rect.h, kMinHeight, kMaxSide);
    return p;
}

std::string WindowPlace::ToJson() const {
    const nlohmann::json j = {{"x", rect.x},
                              {"y", rect.y},
                              {"width", rect.w},
                              {"height", rect.h},
                              {"maximised", maximised},
                              {"fullscreen", fullscreen}};
    return j.dump() + "\n";
}

std::optional<WindowPlace> WindowPlace::Load(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string error;
    auto place = in ? Parse(s.str(), error) : std::nullopt;
    // An empty reason means the stream itself failed, since Parse sets one with every refusal.
    if (!place) {
        engine::Log::Error("Window: " + file + " is not a window place (" +
                           (error.empty() ? std::string("cannot read it") : error) +
                           "); the window opens centred");
    }
    return place;
}

bool WindowPlace::Save(const std::string& file) const {
    // Writing beside the target and renaming at the end keeps the old file intact if writing
    // fails.
    const std::string temp = file + ".new";
    {
        // The block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson();
        if (!out.flush()) {
            engine::Log::Error("Window: cannot write " + temp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        engine::Log::Error("Window: cannot write " + file + " (" + ec.message() + ")");
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool WindowPlace::IsOnScreen(const std::vector<Rect>& displays) const {
    // The top strip has to lie fully within one display's height: a window at y = -1 fails on a
    // display starting at 0, as only 39 of its 40 rows show. Sideways, 100 points are enough.
    const int needW = std::min(100, rect.w);
    const int needH = std::min(40, rect.h);
    for (const Rect& d : displays) {
        const long left = std::max<long>(rect.x, d.x);
        const long right =
            std::min<long>(static_cast<long>(rect.x) + rect.w, static_cast<long>(d.x) + d.w);
        const long top = std::max<long>(rect.y, d.y);
        const long bottom =
            std::min<long>(static_cast<long>(rect.y) + needH, static_cast<long>(d.y) + d.h);
        if (right - left >= needW && bottom - top >= needH) {
            return true;
        }
    }
    return false;
}

}  // namespace render
