#include "flow/Narration.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/AccessOptions.h"
#include "foundation/LanguageManager.h"
#include "foundation/LgeLib.h"
#include "foundation/PictureNameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Speech.h"
#include "platform/ui/ColorMarkup.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GTextField.h"
#include "services/AppParam.h"

namespace narration {

namespace {

// The interface languages with the tags of the voices that speak them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTags = {{
    {"English", "en"},
    {"ChineseSimplified", "zh-CN"},
    {"ChineseTraditional", "zh-TW"},
    {"Russian", "ru"},
    {"French", "fr"},
    {"Spanish", "es"},
    {"Japanese", "ja"},
    {"Arabic", "ar"},
    {"Korean", "ko"},
    {"Portuguese", "pt"},
}};

// The designs' names of the objects that title a window.
constexpr std::array<std::string_view, 7> kTitleNames = {
    "title", "titleLab", "panel", "topPanel", "listPanel", "tipLab", "dipanel"};

std::string Lowered(std::string name) {
    std::erase(name, '_');
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::string Clean(std::string_view text) {
    std::string plain = ui::StripColorMarkup(text);
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    const auto first = plain.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return plain.substr(first, plain.find_last_not_of(' ') - first + 1);
}

void Append(std::string& words, const std::string& more) {
    if (more.empty()) {
        return;
    }
    if (!words.empty()) {
        words += ", ";
    }
    words += more;
}

// The texts shown inside `object` below the title, depth first.
void ShownTexts(const ui::GObject& object, const ui::GObject* skip, std::string& words) {
    const auto* component = dynamic_cast<const ui::GComponent*>(&object);
    if (component == nullptr) {
        return;
    }
    for (const auto& child : component->children()) {
        if (!child->visible() || child.get() == skip) {
            continue;
        }
        if (child->type() == ui::ObjectType::Text || child->type() == ui::ObjectType::RichText) {
            Append(words, Clean(child->text()));
        } else {
            ShownTexts(*child, skip, words);
        }
    }
}

}  // namespace

std::string LanguageTag(const std::string& language) {
    for (const auto& [name, tag] : kTags) {
        if (name == language) {
            return std::string(tag);
        }
    }
    return "en";
}

bool On() {
    return access_options::Speech();
}

void Say(const std::string& text) {
    if (!On() || text.empty()) {
        return;
    }
    engine::Speech::Say(text, LanguageTag(AppParam::Lge()));
}

std::string Words(const std::string& key, std::initializer_list<std::string> args) {
    const Language* row = LanguageManager::GetSingleDataForChina(key);
    std::string pattern = row != nullptr ? row->Item(AppParam::Lge()) : std::string();
    if (pattern.empty()) {
        engine::Log::Error("narration: the Language table has no text for \"" + key + "\" in " +
                           AppParam::Lge());
        return {};
    }
    return args.size() == 0 ? pattern : LgeLib::Format(pattern, args);
}

std::string TileWords(int set, int picture, int row, int column) {
    std::string name = PictureNameManager::Name(set, picture, AppParam::Lge());
    if (name.empty()) {
        engine::Log::Error("narration: the PictureName table has no name for picture " +
                           std::to_string(set) + "_" + std::to_string(picture));
        name = "?";
    }
    return Words("{0}，第{1}行，第{2}列", {name, std::to_string(row), std::to_string(column)});
}

std::string ButtonWords(const ui::GButton& button) {
    std::string words = Clean(button.title());
    ShownTexts(button, button.titleObject(), words);
    if (words.empty()) {
        const std::string name = Lowered(button.name());
        if (name == "closebtn") {
            words = Words("关闭");
        } else if (name == "backbtn") {
            words = Words("返回");
        }
    }
    return words;
}

std::string TitleWords(const ui::GComponent& window) {
    for (const auto& child : window.children()) {
        if (!child->visible()) {
            continue;
        }
        const std::string& name = child->name();
        if (std::find(kTitleNames.begin(), kTitleNames.end(), name) != kTitleNames.end()) {
            if (std::string words = Clean(child->text()); !words.empty()) {
                return words;
            }
        }
    }
    return {};
}

}  // namespace narration
