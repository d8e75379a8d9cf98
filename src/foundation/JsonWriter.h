#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A compact JSON writer for the stored shapes, for texts written often (the saved board after
// every move). Its output is byte for byte what nlohmann::json's dump() gives for the same
// values: no spaces, strings escaped the same way, non-ASCII text kept as UTF-8 and invalid
// UTF-8 replaced.
class JsonWriter {
  public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    void Key(std::string_view key);
    void Value(int value) { Value(static_cast<std::int64_t>(value)); }
    void Value(std::int64_t value);
    void Value(bool value);
    void Value(double value);
    void Value(std::string_view text);
    void Value(const std::string& text) { Value(std::string_view(text)); }
    void Value(const char* text) { Value(std::string_view(text)); }

    template <class T>
    void Member(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

    void Reserve(std::size_t bytes) { out_.reserve(bytes); }
    const std::string& str() const { return out_; }
    std::string Take() { return std::move(out_); }

  private:
    void Separate();
    void Open(char c);
    void Close(char c);
    void String(std::string_view text);

    std::string out_;
    // Per open container: whether it already holds an element.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};
