#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/JsonWriter.h"
#include "foundation/OrderedMap.h"

// Stored lists and maps are JSON text of a fixed shape: a list is {"target":[...]}, a map is
// {"keys":[...],"values":[...]}. Text is written without spaces, members in the order they were
// set. Element types other than numbers, bools and strings provide, found by argument lookup,
//     void WriteJson(JsonWriter& w, const T& value);  // members in their stored order
//     void from_json(const Json& j, T& value);        // may throw JsonFormatError (JsonField)
// or, instead of WriteJson, nlohmann's to_json(Json&, const T&) (slower; fine for rare texts).
// The readers never throw: malformed text gives one error in the log and false.

using Json = nlohmann::ordered_json;

class JsonFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Strict access to the members of a stored object, for from_json of element types.
namespace JsonField {
const Json& Member(const Json& object, std::string_view name);
int Int(const Json& object, std::string_view name);
std::int64_t Int64(const Json& object, std::string_view name);
double Number(const Json& object, std::string_view name);
bool Bool(const Json& object, std::string_view name);
std::string String(const Json& object, std::string_view name);
}  // namespace JsonField

namespace SerializationDetail {

// Parses text; on failure logs an error naming what was read and returns false.
bool Parse(std::string_view text, Json& out, std::string_view what);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown.
std::string Dump(const Json& json);
void LogMalformed(std::string_view what, const char* reason);
void LogDuplicateKey(std::string_view what);

template <class T>
void Read(const Json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            throw JsonFormatError("expected true or false");
        }
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) {
            throw JsonFormatError("expected a whole number");
        }
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                throw JsonFormatError("number out of range");
            }
            out = static_cast<T>(v);
        } else {
            const auto v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) >
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                throw JsonFormatError("number out of range");
            }
            out = static_cast<T>(v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            throw JsonFormatError("expected a number");
        }
        out = j.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            throw JsonFormatError("expected a text");
        }
        out = j.get<std::string>();
    } else {
        from_json(j, out);
    }
}

template <class T>
std::vector<T> ReadArray(const Json& object, const char* member) {
    auto it = object.find(member);
    if (it == object.end() || !it->is_array()) {
        throw JsonFormatError(std::string("no \"") + member + "\" array");
    }
    std::vector<T> out;
    out.reserve(it->size());
    for (const Json& element : *it) {
        T value{};
        Read(element, value);
        out.push_back(std::move(value));
    }
    return out;
}

template <class T>
concept HasWriteJson = requires(JsonWriter& w, const T& v) {
    WriteJson(w, v);
};

template <class T>
constexpr bool kDirect =
    std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || HasWriteJson<T>;

template <class T>
void WriteElement(JsonWriter& w, const T& v) {
    if constexpr (HasWriteJson<T>) {
        WriteJson(w, v);
    } else if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T>) {
        w.Value(v);
    } else if constexpr (std::is_integral_v<T>) {
        w.Value(static_cast<std::int64_t>(v));
    } else {
        w.Value(v);
    }
}

template <class T>
void WriteArray(JsonWriter& w, const std::vector<T>& list) {
    w.BeginArray();
    for (const T& v : list) {
        WriteElement(w, v);
    }
    w.EndArray();
}

template <class T>
Json WriteArray(const std::vector<T>& list) {
    Json array = Json::array();
    for (const T& v : list) {
        array.push_back(Json(v));
    }
    return array;
}

}  // namespace SerializationDetail

template <class... T>
class Serialization;

// The list wrapper: {"target":[...]}.
template <class T>
class Serialization<T> {
  public:
    std::vector<T> target;

    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    std::vector<T>& ToList() { return target; }
    const std::vector<T>& ToList() const { return target; }

    std::string ToJson() const {
        if constexpr (SerializationDetail::kDirect<T>) {
            JsonWriter w;
            w.Reserve(16 + target.size() * 72);
            w.BeginObject();
            w.Key("target");
            SerializationDetail::WriteArray(w, target);
            w.EndObject();
            return w.Take();
        } else {
            Json j = Json::object();
            j["target"] = SerializationDetail::WriteArray(target);
            return SerializationDetail::Dump(j);
        }
    }

    // Reads the list from text; `what` names it in the log. On malformed text (not JSON, no
    // "target" array, an element of the wrong type) logs one error and returns false, leaving
    // out unchanged. Other members are ignored.
    static bool FromJson(std::string_view text, Serialization& out,
                         std::string_view what = "list") {
        Json j;
        if (!SerializationDetail::Parse(text, j, what)) {
            return false;
        }
        try {
            if (!j.is_object()) {
                throw JsonFormatError("not an object");
            }
            out.target = SerializationDetail::ReadArray<T>(j, "target");
            return true;
        } catch (const std::exception& e) {
            SerializationDetail::LogMalformed(what, e.what());
            return false;
        }
    }
};

// The map wrapper: {"keys":[...],"values":[...]}, pairs in the map's insertion order.
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
  public:
    std::vector<TKey> keys;
    std::vector<TValue> values;
    OrderedMap<TKey, TValue> target;

    Serialization() = default;
    explicit Serialization(OrderedMap<TKey, TValue> map) : target(std::move(map)) {}

    OrderedMap<TKey, TValue>& ToDictionary() { return target; }
    const OrderedMap<TKey, TValue>& ToDictionary() const { return target; }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(target.size());
        values.reserve(target.size());
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    // Rebuilds the map from the first min(keys, values) pairs. Returns false if a key repeats
    // (only a damaged text does that); the first pair of each key is kept.
    bool OnAfterDeserialize() {
        const std::size_t n = std::min(keys.size(), values.size());
        target = OrderedMap<TKey, TValue>();
        target.reserve(n);
        bool unique = true;
        for (std::size_t i = 0; i < n; ++i) {
            unique = target.insert(keys[i], values[i]) && unique;
        }
        return unique;
    }

    std::string ToJson() {
        OnBeforeSerialize();
        if constexpr (SerializationDetail::kDirect<TKey> && SerializationDetail::kDirect<TValue>) {
            JsonWriter w;
            w.BeginObject();
            w.Key("keys");
            SerializationDetail::WriteArray(w, keys);
            w.Key("values");
            SerializationDetail::WriteArray(w, values);
            w.EndObject();
            return w.Take();
        } else {
            Json j = Json::object();
            j["keys"] = SerializationDetail::WriteArray(keys);
            j["values"] = SerializationDetail::WriteArray(values);
            return SerializationDetail::Dump(j);
        }
    }

    // As the list reader; both arrays must be present. A repeated key is reported as an error
    // but keeps its first pair, so the rest of the map is not lost.
    static bool FromJson(std::string_view text, Serialization& out, std::string_view what = "map") {
        Json j;
        if (!SerializationDetail::Parse(text, j, what)) {
            return false;
        }
        Serialization read;
        try {
            if (!j.is_object()) {
                throw JsonFormatError("not an object");
            }
            read.keys = SerializationDetail::ReadArray<TKey>(j, "keys");
            read.values = SerializationDetail::ReadArray<TValue>(j, "values");
        } catch (const std::exception& e) {
            SerializationDetail::LogMalformed(what, e.what());
            return false;
        }
        if (!read.OnAfterDeserialize()) {
            SerializationDetail::LogDuplicateKey(what);
        }
        out = std::move(read);
        return true;
    }
};

// Shorthands for the owners: text to and from the wrapped list or map.
template <class T>
std::string ListToJson(const std::vector<T>& list) {
    return Serialization<T>(list).ToJson();
}

template <class T>
bool ListFromJson(std::string_view text, std::vector<T>& out, std::string_view what = "list") {
    Serialization<T> wrapper;
    if (!Serialization<T>::FromJson(text, wrapper, what)) {
        return false;
    }
    out = std::move(wrapper.target);
    return true;
}

template <class K, class V>
std::string MapToJson(const OrderedMap<K, V>& map) {
    return Serialization<K, V>(map).ToJson();
}

template <class K, class V>
bool MapFromJson(std::string_view text, OrderedMap<K, V>& out, std::string_view what = "map") {
    Serialization<K, V> wrapper;
    if (!Serialization<K, V>::FromJson(text, wrapper, what)) {
        return false;
    }
    out = std::move(wrapper.target);
    return true;
}
