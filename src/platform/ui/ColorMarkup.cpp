/*
 * Splits text with nested colour tags into runs of one colour each, using a stack whose top is the
 * colour in force. Tags that cannot be read stay in the text as ordinary characters, and stripping
 * reuses the same parser, so both agree on what is a tag.
 */
#include "platform/ui/ColorMarkup.h"

namespace ui {

namespace {
constexpr std::string_view kOpen = "[color=";
constexpr std::string_view kClose = "[/color]";

// Neighbouring text of equal colour is merged, so tags that change nothing add no runs.
void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), color});
}
}  // namespace

std::vector<TextRun> ParseColorMarkup(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    size_t pos = 0;
    // Start of the text not yet emitted; pos is only where the search goes on.
    size_t literalStart = 0;
    auto current = [&]() { return stack.empty() ? baseColor : stack.back(); };
    while (pos < text.size()) {
        const size_t open = text.find('[', pos);
        if (open == std::string_view::npos)
            break;
        const std::string_view rest = text.substr(open);
        if (rest.starts_with(kClose)) {
            Append(runs, text.substr(literalStart, open - literalStart), current());
            // A closing tag without an opening one is dropped from the text.
            if (!stack.empty())
                stack.pop_back();
            pos = literalStart = open + kClose.size();
            continue;
        }
        if (rest.starts_with(kOpen)) {
            const size_t end = text.find(']', open + kOpen.size());
            if (end != std::string_view::npos) {
                const auto color =
                    Color::Parse(text.substr(open + kOpen.size(), end - open - kOpen.size()));
                if (color) {
                    Append(runs, text.substr(literalStart, open - literalStart), current());
                    stack.push_back(*color);
                    pos = literalStart = end + 1;
                    continue;
                }
            }
        }
        // Only pos moves, so the bracket stays literal.
        pos = open + 1;
    }
    Append(runs, text.substr(literalStart), current());
    return runs;
}

std::string StripColorMarkup(std::string_view text) {
    std::string out;
    for (const auto& run : ParseColorMarkup(text, Color::White()))
        out += run.text;
    return out;
}

}  // namespace ui
