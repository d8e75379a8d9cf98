/*
 * Builds JSON text by appending to one string, with the commas and colons placed by a little
 * state. Keys, values and opening brackets first pass through Separate, which decides from the
 * innermost open container whether a comma is due. Calls must come in document order, with one
 * value after each key; nothing here checks that.
 */
#include "foundation/JsonWriter.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/engine/Utf8.h"

void JsonWriter::Separate() {
    if (afterKey_) {
        // The value right after a key takes no comma: its key has already placed one and marked
        // the object as filled.
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back()) {
            out_ += ',';
        }
        filled_.back() = true;
    }
}

void JsonWriter::Open(char c) {
    Separate();
    out_ += c;
    // Pushed after Separate, so the comma before a nested container is decided by its parent.
    filled_.push_back(false);
}

void JsonWriter::Close(char c) {
    if (!filled_.empty()) {
        filled_.pop_back();
    }
    out_ += c;
}

void JsonWriter::Key(std::string_view key) {
    Separate();
    String(key);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::Value(std::int64_t value) {
    Separate();
    // The longest 64-bit value takes 20 characters with its sign, and to_chars writes no
    // terminator, hence the append up to res.ptr.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, res.ptr);
}

void JsonWriter::Value(bool value) {
    Separate();
    out_ += value ? "true" : "false";
}

void JsonWriter::Value(double value) {
    Separate();
    out_ += nlohmann::json(value).dump();
}

void JsonWriter::Value(std::string_view text) {
    Separate();
    String(text);
}

void JsonWriter::String(std::string_view text) {
    // Plain text needs no escaping; anything else goes through the library for its escapes,
    // malformed UTF-8 replaced as everywhere else in the program.
    bool plain = true;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain) {
        out_ += '"';
        out_.append(text);
        out_ += '"';
        return;
    }
    out_ += nlohmann::json(engine::ValidUtf8(text)).dump();
}
