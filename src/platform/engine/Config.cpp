/*
 * Keeps one process-wide JSON object of settings and answers typed questions about it. Load
 * empties it, stores the defaults directly, and so decides which keys exist; the user file and the
 * KEY=VALUE overrides then pass through Apply, which replaces a value only when its key is known
 * and the kinds fit. The getters look keys up through Declared, which logs a mismatch and returns
 * null, so that the getter falls back to an empty value. Load has to run before the getters, since
 * until then no key is declared. Nothing here locks the shared object.
 */
#include "platform/engine/Config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace engine {
namespace {

const StaticReset kProcessReset(StaticReset::Stage::Platform, &Config::Reset);

// Built on the first call, so it can be used during static initialisation, whatever order the
// source files are initialised in.
nlohmann::json& Values() {
    static nlohmann::json values = nlohmann::json::object();
    return values;
}

enum class Kind { Text, Integer, Number, Flag, TextList, Unsupported };

// The whole-number test has to come before is_number, which is true for whole numbers too: 5 is
// Integer, 5.0 is Number. An empty array counts as a list of texts, because no item contradicts
// it; null, objects and mixed arrays are Unsupported.
Kind KindOf(const nlohmann::json& v) {
    if (v.is_string()) {
        return Kind::Text;
    }
    if (v.is_number_integer()) {
        return Kind::Integer;
    }
    if (v.is_number()) {
        return Kind::Number;
    }
    if (v.is_boolean()) {
        return Kind::Flag;
    }
    if (v.is_array()) {
        for (const auto& item : v) {
            if (!item.is_string()) {
                return Kind::Unsupported;
            }
        }
        return Kind::TextList;
    }
    return Kind::Unsupported;
}

// The phrases complete log sentences such as "must be a whole number".
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return "text";
        case Kind::Integer:
            return "a whole number";
        case Kind::Number:
            return "a number";
        case Kind::Flag:
            return "true or false";
        case Kind::TextList:
            return "a list of texts";
        case Kind::Unsupported:
            break;
    }
    return "unsupported";
}

// A value may take the place of a default of the same kind; a whole number also serves where a
// number is declared.
bool Fits(const nlohmann::json& declared, const nlohmann::json& value) {
    const Kind want = KindOf(declared);
    const Kind got = KindOf(value);
    // The exception works one way only: where 0.5 stands, 2 is accepted, but where 2 stands, 0.5
    // is refused.
    return want == got || (want == Kind::Number && got == Kind::Integer);
}

// Far more than any settings file holds.
constexpr off_t kMaxFileBytes = 1 << 20;

// Reads a settings file whole. Only a regular file is read: a pipe or a device would block the
// start or never end. Opened without blocking, so a pipe in its place is refused, not waited on.
std::optional<std::string> ReadSettingsFile(const std::string& file, const char* what,
                                            bool& refused) {
    // Tells the two empty results apart: false means the file could not be opened and nothing was
    // logged, true means it was opened but rejected, with the error already logged.
    refused = false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    struct stat st {};
    // The check is made on the open descriptor, not the path, so the file examined is the same one
    // that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Error(std::string("Config: the ") + what + " " + file +
                   " is not a regular file; it is ignored");
        refused = true;
    } else if (st.st_size > kMaxFileBytes) {
        Log::Error(std::string("Config: the ") + what + " " + file + " is " +
                   std::to_string(st.st_size) + " bytes, more than a settings file holds; it is " +
                   "ignored");
        refused = true;
    } else {
        char buf[16384];
        ssize_t n = 0;
        // Read until end of file instead of trusting st_size, which may be out of date by now. The
        // limit is tested before each append, so the text never exceeds 1 MiB; a file of exactly
        // 1048576 bytes still passes.
        while ((n = ::read(fd, buf, sizeof buf)) != 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A read error, or a file that grew past the limit while it was read.
            if (n < 0 || text.size() + static_cast<std::size_t>(n) >
                             static_cast<std::size_t>(kMaxFileBytes)) {
                refused = true;
                break;
            }
            text.append(buf, static_cast<std::size_t>(n));
        }
        if (refused) {
            Log::Error(std::string("Config: the ") + what + " " + file +
                       " cannot be read whole; it is ignored");
        }
    }
    ::close(fd);
    if (refused) {
        return std::nullopt;
    }
    return text;
}

// Has three outcomes: none when the file cannot be opened, a null JSON value when it was opened
// but rejected (already logged), and otherwise the object. Callers therefore test both for a value
// and for is_object().
std::optional<nlohmann::json> ReadObject(const std::string& file, const char* what) {
    bool refused = false;
    const auto text = ReadSettingsFile(file, what, refused);
    if (!text) {
        if (refused) {
            return nlohmann::json();
        }
        return std::nullopt;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // catches.
    auto parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error(std::string("Config: the ") + what + " " + file +
                   " is not a JSON object of keys and values; it is ignored");
        return nlohmann::json();
    }
    return parsed;
}

// A whole number past the range the game reads (the JSON reader keeps those up to 2^64 - 1
// apart, and they would wrap to negative values).
bool OutOfRange(const nlohmann::json& v) {
    // The parser stores non-negative whole numbers as unsigned, so this is where
    // 9223372036854775808, one past INT64_MAX, is caught.
    return v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX);
}

// The single gate for changes on top of the defaults; it returns true only when the value was
// replaced. The text in `from` serves the log messages alone.
bool Apply(const std::string& key, const nlohmann::json& value, const std::string& from) {
    auto& values = Values();
    const auto it = values.find(key);
    if (it == values.end()) {
        Log::Error("Config: unknown key \"" + key + "\" in " + from + "; it is ignored");
        return false;
    }
    // Must be tested apart from the kind: KindOf calls such a number Integer, so Fits would let it
    // through.
    if (OutOfRange(value)) {
        Log::Error("Config: \"" + key + "\" in " + from + " is " + value.dump() +
                   ", out of the range of a whole number; the value " + it->dump() + " stands");
        return false;
    }
    if (!Fits(*it, value)) {
        // Text from the command line is stored without a UTF-8 check, and a plain dump throws on
        // invalid bytes; the replace handler writes a substitute character instead.
        Log::Error("Config: \"" + key + "\" in " + from + " must be " + KindName(KindOf(*it)) +
                   "; the value " +
                   it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + " stands");
        return false;
    }
    *it = value;
    return true;
}

// The text after '=' read as the key's kind: texts as they stand, lists as JSON arrays or
// comma-separated texts.
std::optional<nlohmann::json> ParseAs(const nlohmann::json& declared, std::string_view text) {
    switch (KindOf(declared)) {
        case Kind::Text:
            return nlohmann::json(std::string(text));
        case Kind::Integer: {
            // from_chars stops at the first character it cannot use, so the end is compared too:
            // "12x" is refused, as are an empty text, a leading space or plus sign, and a number
            // too large for 64 bits.
            std::int64_t n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
                return std::nullopt;
            }
            return nlohmann::json(n);
        }
        case Kind::Number: {
            // Read by JSON's rules, so "2" stays a whole number and ".5" is refused.
            auto v = nlohmann::json::parse(text, nullptr, false);
            if (v.is_discarded() || !v.is_number()) {
                return std::nullopt;
            }
            return v;
        }
        case Kind::Flag:
            // Only these exact spellings count; "1" and "TRUE" are refused.
            if (text == "true" || text == "false") {
                return nlohmann::json(text == "true");
            }
            return std::nullopt;
        case Kind::TextList: {
            // The JSON form allows texts that contain commas: ["a,b","c"] gives two items.
            if (!text.empty() && text.front() == '[') {
                auto v = nlohmann::json::parse(text, nullptr, false);
                if (v.is_discarded() || KindOf(v) != Kind::TextList) {
                    return std::nullopt;
                }
                return v;
            }
            // "a,,b" gives three items with an empty one in the middle, while "a," gives only "a",
            // because the loop ends once the rest is empty. Spaces are kept, and an empty text
            // gives an empty list.
            nlohmann::json list = nlohmann::json::array();
            while (!text.empty()) {
                const auto comma = text.find(',');
                list.push_back(std::string(text.substr(0, comma)));
                text =
                    comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
            }
            return list;
        }
        case Kind::Unsupported:
            break;
    }
    return std::nullopt;
}

// The pointer leads into the shared object, so it must not be kept across a Load, Override or
// Reset.
const nlohmann::json* Declared(std::string_view key, Kind kind) {
    const auto& values = Values();
    const auto it = values.find(key);
    if (it == values.end()) {
        Log::Error("Config: no key \"" + std::string(key) + "\" is declared");
        return nullptr;
    }
    const Kind has = KindOf(*it);
    if (has != kind && !(kind == Kind::Number && has == Kind::Integer)) {
        Log::Error("Config: \"" + std::string(key) + "\" is " + KindName(has) + ", not " +
                   KindName(kind));
        return nullptr;
    }
    return &*it;
}

}  // namespace

bool Config::Load(const std::string& defaultsFile, const std::string& userFile,
                  const std::vector<std::string>& overrides) {
    Reset();
    auto defaults = ReadObject(defaultsFile, "defaults file");
    // A missing value has not been logged yet and is reported here; a null one was logged by
    // ReadObject.
    if (!defaults || !defaults->is_object()) {
        if (!defaults) {
            Log::Error("Config: cannot read the defaults file " + defaultsFile);
        }
        return false;
    }
    for (const auto& [key, value] : defaults->items()) {
        // A key left out here stays undeclared, so a user file or an override that names it is
        // told the key is unknown.
        if (KindOf(value) == Kind::Unsupported || OutOfRange(value)) {
            Log::Error("Config: \"" + key + "\" in " + defaultsFile +
                       " has a value of no kind "
                       "the game reads; it is left out");
            continue;
        }
        Values()[key] = value;
    }
    if (!userFile.empty()) {
        // A user file that cannot be opened is passed over without a message.
        if (auto user = ReadObject(userFile, "user file"); user && user->is_object()) {
            for (const auto& [key, value] : user->items()) {
                // The result is ignored on purpose of the loop: one refused entry does not keep
                // the others from being applied.
                Apply(key, value, userFile);
            }
        }
    }
    // Applied last and in order, so of two accepted overrides for one key the later wins.
    for (const auto& assignment : overrides) {
        Override(assignment);
    }
    return true;
}

// Splits at the first '=', so the value may contain more of them: "A=b=c" sets A to "b=c". An
// empty key is refused; an empty value is valid for texts and lists but not for numbers or flags.
bool Config::Override(std::string_view assignment) {
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        Log::Error("Config: \"" + std::string(assignment) + "\" is not KEY=VALUE; it is ignored");
        return false;
    }
    const std::string key(assignment.substr(0, eq));
    const auto it = Values().find(key);
    if (it == Values().end()) {
        Log::Error("Config: unknown key \"" + key + "\" on the command line; it is ignored");
        return false;
    }
    const auto value = ParseAs(*it, assignment.substr(eq + 1));
    if (!value) {
        Log::Error("Config: \"" + key + "\" on the command line must be " + KindName(KindOf(*it)) +
                   "; the value " + it->dump() + " stands");
        return false;
    }
    // Apply still has work to do: a number key may have been given a whole number past the 64-bit
    // signed range, which ParseAs lets through.
    return Apply(key, *value, "the command line");
}

// Logs nothing, so it can probe for a key, and it tells an undeclared key from one whose value is
// empty, zero or false.
bool Config::Has(std::string_view key) {
    return Values().contains(key);
}

std::string Config::String(std::string_view key) {
    const auto* v = Declared(key, Kind::Text);
    return v ? v->get<std::string>() : std::string();
}

// The conversion cannot wrap, since Load and Apply both keep out numbers above INT64_MAX.
std::int64_t Config::Integer(std::string_view key) {
    const auto* v = Declared(key, Kind::Integer);
    return v ? v->get<std::int64_t>() : 0;
}

// A stored whole number is converted, so 2 reads as 2.0.
double Config::Number(std::string_view key) {
    const auto* v = Declared(key, Kind::Number);
    return v ? v->get<double>() : 0.0;
}

bool Config::Flag(std::string_view key) {
    const auto* v = Declared(key, Kind::Flag);
    return v ? v->get<bool>() : false;
}

std::vector<std::string> Config::StringList(std::string_view key) {
    const auto* v = Declared(key, Kind::TextList);
    return v ? v->get<std::vector<std::string>>() : std::vector<std::string>();
}

// Refers to the live object, so later changes show through it.
const nlohmann::json& Config::values() {
    return Values();
}

void Config::Reset() {
    Values() = nlohmann::json::object();
}

}  // namespace engine
