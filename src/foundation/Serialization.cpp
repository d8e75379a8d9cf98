/*
 * Supplies the non-template half of the JSON storage code. The JsonField readers fetch a named
 * member, convert it through SerializationDetail::Read and throw JsonFormatError on a mismatch.
 * Parse and the log helpers serve the list and map wrappers, which turn such failures into a log
 * entry and a false result.
 */
#include "foundation/Serialization.h"

#include "platform/engine/Log.h"

namespace JsonField {

const Json& Member(const Json& object, std::string_view name) {
    if (!object.is_object()) {
        throw JsonFormatError("expected an object");
    }
    auto it = object.find(name);
    if (it == object.end()) {
        throw JsonFormatError("member \"" + std::string(name) + "\" is missing");
    }
    return *it;
}

namespace {

template <class T>
T ReadMember(const Json& object, std::string_view name) {
    T value{};
    try {
        SerializationDetail::Read(Member(object, name), value);
    } catch (const JsonFormatError& e) {
        const std::string what = e.what();
        // A message that already starts with "member" passes unchanged, so the name is not added
        // twice. Others gain it: a text under "id" read by Int gives: member "id": expected a
        // whole number.
        if (what.rfind("member", 0) == 0) {
            throw;
        }
        throw JsonFormatError("member \"" + std::string(name) + "\": " + what);
    }
    return value;
}

}  // namespace

// Reading 2147483648 here throws as out of range, while Int64 accepts it. Both refuse 3.0, which
// is parsed as a floating-point number.
int Int(const Json& object, std::string_view name) {
    return ReadMember<int>(object, name);
}
std::int64_t Int64(const Json& object, std::string_view name) {
    return ReadMember<std::int64_t>(object, name);
}
double Number(const Json& object, std::string_view name) {
    return ReadMember<double>(object, name);
}
bool Bool(const Json& object, std::string_view name) {
    return ReadMember<bool>(object, name);
}
std::string String(const Json& object, std::string_view name) {
    return ReadMember<std::string>(object, name);
}

}  // namespace JsonField

namespace SerializationDetail {

bool Parse(std::string_view text, Json& out, std::string_view what) {
    try {
        // The assignment happens only after a successful parse, so out keeps its old value on
        // failure.
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("Stored " + std::string(what) + " is not valid JSON (" + e.what() +
                           "); ignored");
        return false;
    }
}

std::string Dump(const Json& json) {
    // An indent of -1 keeps the text on one line, and false leaves non-ASCII characters unescaped.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void LogMalformed(std::string_view what, const char* reason) {
    engine::Log::Error("Stored " + std::string(what) + " does not have the expected shape (" +
                       reason + "); ignored");
}

void LogDuplicateKey(std::string_view what) {
    engine::Log::Error("Stored " + std::string(what) +
                       " repeats a key; the first of each was kept");
}

}  // namespace SerializationDetail
