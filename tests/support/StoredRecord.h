#pragma once

#include <cstdint>
#include <string>

#include "foundation/Serialization.h"

namespace testsupport {

// A stored record with members of mixed kinds, read strictly member by member; written by the
// library (Record) or by the fast writer (FastRecord), as the game's records are. The wrapper
// tests and the serialization fuzz target share it.
struct Record {
    int _ID = 0;
    std::string _Parms;
    bool _Claimed = false;
    std::int64_t _Time = 0;
    bool operator==(const Record&) const = default;
};

inline void to_json(Json& j, const Record& r) {
    j = Json::object();
    j["_ID"] = r._ID;
    j["_Parms"] = r._Parms;
    j["_Claimed"] = r._Claimed;
    j["_Time"] = r._Time;
}

inline void from_json(const Json& j, Record& r) {
    r._ID = JsonField::Int(j, "_ID");
    r._Parms = JsonField::String(j, "_Parms");
    r._Claimed = JsonField::Bool(j, "_Claimed");
    r._Time = JsonField::Int64(j, "_Time");
}

struct FastRecord : Record {};

inline void WriteJson(JsonWriter& w, const FastRecord& r) {
    w.BeginObject();
    w.Member("_ID", r._ID);
    w.Member("_Parms", r._Parms);
    w.Member("_Claimed", r._Claimed);
    w.Member("_Time", r._Time);
    w.EndObject();
}

inline void from_json(const Json& j, FastRecord& r) {
    from_json(j, static_cast<Record&>(r));
}

}  // namespace testsupport
