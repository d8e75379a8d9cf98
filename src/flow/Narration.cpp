#include "flow/Narration.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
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

std::string Trimmed(std::string_view text) {
    std::string plain = ui::StripColorMarkup(text);
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    const auto first = plain.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return plain.substr(first, plain.find_last_not_of(' ') - first + 1);
}

// A level as the board and the level buttons show it ("Lv-2", "レベル-2"), said as a word:
// a voice reads the short form letter by letter or as a minus.
std::string Readable(std::string text) {
    const std::string prefix = LgeLib::Lv[AppParam::Lge()];
    if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0 &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(prefix.size()), text.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return Words("第{0}关", {text.substr(prefix.size())});
    }
    return text;
}

// What parts of one phrase are said apart with, as each language writes it.
std::string Separator() {
    const std::string language = AppParam::Lge();
    if (language == "Arabic") {
        return "، ";
    }
    if (language == "ChineseSimplified" || language == "ChineseTraditional") {
        return "，";
    }
    if (language == "Japanese") {
        return "、";
    }
    return ", ";
}

std::string Clean(std::string_view text) {
    return Readable(Trimmed(text));
}

// The text of the child `name` of `component`, cleaned; empty when there is none.
std::string ChildText(const ui::GComponent* component, std::string_view name) {
    if (component == nullptr) {
        return {};
    }
    for (const auto& child : component->children()) {
        if (child->name() == name) {
            return Clean(child->text());
        }
    }
    return {};
}

void Append(std::string& words, const std::string& more) {
    if (more.empty()) {
        return;
    }
    if (!words.empty()) {
        words += Separator();
    }
    words += more;
}

// Buttons whose picture says what they do and whose text is only a figure (a coin count, a
// timer, a reward shown as "x120"): the Language table's words for them, {0} the figure.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kFigureButtons = {{
    {"coinbtn", "{0}金币，商店"},
    {"libaobtn", "礼包，{0}"},
    {"lookadsbtn", "看视频，{0}金币"},
}};

// "x120" without its "x": the voice says the number alone.
std::string WithoutTimes(std::string figure) {
    if (figure.size() > 1 && (figure[0] == 'x' || figure[0] == 'X') &&
        std::isdigit(static_cast<unsigned char>(figure[1])) != 0) {
        figure.erase(0, 1);
    }
    return figure;
}

// The first text shown inside `object`, depth first; empty for none.
std::string FirstShown(const ui::GObject& object) {
    const auto* component = dynamic_cast<const ui::GComponent*>(&object);
    if (component == nullptr) {
        return {};
    }
    for (const auto& child : component->children()) {
        if (!child->visible()) {
            continue;
        }
        std::string text =
            child->type() == ui::ObjectType::Text || child->type() == ui::ObjectType::RichText
                ? Clean(child->text())
                : FirstShown(*child);
        if (!text.empty()) {
            return text;
        }
    }
    return {};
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
    const std::string lowered = Lowered(button.name());
    if (lowered == "upbtn" || lowered == "downbtn") {
        // A row's steps (a volume's), shown as "+" and "–": what they change, which way, and
        // the value now.
        const ui::GComponent* row = button.parent();
        if (std::string what = ChildText(row, "title"); !what.empty()) {
            return Words(lowered == "upbtn" ? "{0}，调高，{1}" : "{0}，调低，{1}",
                         {what, ChildText(row, "desc")});
        }
    }
    for (const auto& [name, key] : kFigureButtons) {
        if (lowered == name) {
            std::string figure = Clean(button.title());
            if (figure.empty()) {
                figure = FirstShown(button);
            }
            return Words(std::string(key), {WithoutTimes(figure)});
        }
    }
    std::string words = Clean(button.title());
    ShownTexts(button, button.titleObject(), words);
    if (words.empty()) {
        if (lowered == "closebtn") {
            words = Words("关闭");
        } else if (lowered == "backbtn") {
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
