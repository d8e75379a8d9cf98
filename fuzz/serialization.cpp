// The list and map wrappers every stored list and map goes through.
//
// Input: one byte choosing the element types, then the stored text. Text that reads must write
// back to text that reads to the same values (a stored value survives a flush).
#include "foundation/Serialization.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "JsonMutator.h"

namespace {

// A stored record with members of mixed kinds, read strictly member by member; written by the
// library (Record) or by the fast writer (FastRecord), as the game's records are.
struct Record {
    int _ID = 0;
    std::string _Parms;
    bool _Claimed = false;
    std::int64_t _Time = 0;
    bool operator==(const Record&) const = default;
};

void to_json(Json& j, const Record& r) {
    j = Json::object();
    j["_ID"] = r._ID;
    j["_Parms"] = r._Parms;
    j["_Claimed"] = r._Claimed;
    j["_Time"] = r._Time;
}

void from_json(const Json& j, Record& r) {
    r._ID = JsonField::Int(j, "_ID");
    r._Parms = JsonField::String(j, "_Parms");
    r._Claimed = JsonField::Bool(j, "_Claimed");
    r._Time = JsonField::Int64(j, "_Time");
}

struct FastRecord : Record {};

void WriteJson(JsonWriter& w, const FastRecord& r) {
    w.BeginObject();
    w.Member("_ID", r._ID);
    w.Member("_Parms", r._Parms);
    w.Member("_Claimed", r._Claimed);
    w.Member("_Time", r._Time);
    w.EndObject();
}

void from_json(const Json& j, FastRecord& r) {
    from_json(j, static_cast<Record&>(r));
}

template <class T>
void List(const std::string& text) {
    std::vector<T> first;
    if (!ListFromJson(text, first, "fuzzed list")) {
        return;
    }
    const std::string written = ListToJson(first);
    std::vector<T> second;
    if (!ListFromJson(written, second, "written list") || second != first) {
        fuzzsupport::Finding("a list read from text does not read back the same after writing");
    }
}

template <class K, class V>
void Map(const std::string& text) {
    OrderedMap<K, V> first;
    if (!MapFromJson(text, first, "fuzzed map")) {
        return;
    }
    const std::string written = MapToJson(first);
    OrderedMap<K, V> second;
    if (!MapFromJson(written, second, "written map") || MapToJson(second) != written) {
        fuzzsupport::Finding("a map read from text does not read back the same after writing");
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    return fuzzsupport::MutateJson(data, size, maxSize, seed, 1, false);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text = fuzzsupport::Text(data + 1, size - 1);
    switch (data[0] % 11) {
        case 0:
            List<int>(text);
            break;
        case 1:
            List<std::string>(text);
            break;
        case 2:
            List<double>(text);
            break;
        case 3:
            List<bool>(text);
            break;
        case 4:
            List<std::int64_t>(text);
            break;
        case 5:
            Map<std::string, int>(text);
            break;
        case 6:
            Map<int, std::string>(text);
            break;
        case 7:
            Map<std::string, double>(text);
            break;
        case 8:
            List<Record>(text);
            break;
        case 9:
            List<FastRecord>(text);
            break;
        default:
            Map<int, FastRecord>(text);
            break;
    }
    return 0;
}
