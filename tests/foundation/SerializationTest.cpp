/*
 * Pins down the exact JSON text that lists, maps and records are saved as, and how that text is
 * read back. JsonWriter is held against nlohmann's own output byte for byte; ListToJson and
 * MapToJson are held against literal strings and then fed to their readers. The failure tests show
 * the contract callers rely on: a rejected text returns false, logs one error and leaves the
 * target container as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Serialization.h"
#include "platform/engine/Log.h"
#include "support/StoredRecord.h"

namespace {

using testsupport::FastRecord;
using testsupport::Record;

TEST(JsonWriter, WritesWhatTheLibraryWritesByteForByte) {
    // Covers the cases where escaping can differ: control characters, valid multi-byte text,
    // broken UTF-8 and an embedded NUL. The last needs its length of 6 spelled out, since a plain
    // literal would end at the NUL.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "quote\"in",
        "back\\slash",
        "line\nfeed\ttab\r\b\f",
        std::string("\x01\x1f\x7f"),
        "\xe9\x80\x9a\xe7\x94\xa8\xe6\x8c\x89\xe9\x92\xae",
        "caf\xc3\xa9",
        "bad\xff\xfeutf8",
        std::string("nul\0in", 6),
    };
    for (const std::string& t : texts) {
        JsonWriter w;
        w.Value(t);
        // The replace handler matters: with the default strict one, dump throws on the text with
        // the bytes FF FE.
        EXPECT_EQ(w.str(),
                  nlohmann::json(t).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
            << t;
    }
    JsonWriter w;
    w.BeginObject();
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    w.Member("i", -2147483647 - 1);
    // This is -(2^53 + 1), which a double cannot hold exactly; a detour through floating point
    // would change the last digit.
    w.Member("l", std::int64_t{-9007199254740993});
    w.Member("b", true);
    w.Member("d", 0.1);
    w.Key("a");
    // Nested empty containers followed by a number test where commas go: the member must come out
    // as "a":[[],{},3].
    w.BeginArray();
    w.BeginArray();
    w.EndArray();
    w.BeginObject();
    w.EndObject();
    w.Value(3);
    w.EndArray();
    w.EndObject();
    // The members are not in alphabetical order, so the comparison below also needs Json to keep
    // insertion order.
    Json j = Json::object();
    j["i"] = -2147483647 - 1;
    j["l"] = std::int64_t{-9007199254740993};
    j["b"] = true;
    j["d"] = 0.1;
    j["a"] = Json::array({Json::array(), Json::object(), 3});
    EXPECT_EQ(w.str(), j.dump());

    const std::vector<Record> slow = {{9, "a\"b\n\xff", true, -1}, {2, "", false, 1700000000}};
    std::vector<FastRecord> fast;
    for (const Record& r : slow) {
        fast.push_back({r});
    }
    // Both lists hold the same records, once plain and once wrapped, so the choice of type must
    // not show in the text.
    EXPECT_EQ(ListToJson(fast), ListToJson(slow));
    EXPECT_EQ(MapToJson(OrderedMap<int, FastRecord>{{4, fast[0]}}),
              MapToJson(OrderedMap<int, Record>{{4, slow[0]}}));
}

TEST(Serialization, ListsAreWrittenByteForByte) {
    EXPECT_EQ(ListToJson(std::vector<int>{}), R"({"target":[]})");
    EXPECT_EQ(ListToJson(std::vector<int>{1, 0, -3, 2147483647}),
              R"({"target":[1,0,-3,2147483647]})");
    EXPECT_EQ(ListToJson(std::vector<Record>{{9, "a\"b", true, -1}, {2, "", false, 1700000000}}),
              R"({"target":[{"_ID":9,"_Parms":"a\"b","_Claimed":true,"_Time":-1},)"
              R"({"_ID":2,"_Parms":"","_Claimed":false,"_Time":1700000000}]})");

    // Starts with an element in it to show that a successful read replaces the contents and does
    // not append to them.
    std::vector<int> back{5};
    ASSERT_TRUE(ListFromJson(R"({"target":[]})", back));
    EXPECT_TRUE(back.empty());
    std::vector<Record> records;
    ASSERT_TRUE(ListFromJson(ListToJson(std::vector<Record>{{1, "x", true, 3}}), records));
    EXPECT_EQ(records, (std::vector<Record>{{1, "x", true, 3}}));
    // The reader accepts spacing, other member orders and extra members.
    ASSERT_TRUE(ListFromJson(R"( { "extra" : 1, "target" : [ 4 , 5 ] } )", back));
    EXPECT_EQ(back, (std::vector<int>{4, 5}));
}

TEST(Serialization, MapsKeepInsertionOrderAndReadTheShorterLength) {
    OrderedMap<int, int> map;
    // 3 goes in before 1, so a container sorted by key would write [1,3] and fail.
    map[3] = 7;
    map[1] = 2;
    const std::string text = MapToJson(map);
    EXPECT_EQ(text, R"({"keys":[3,1],"values":[7,2]})");
    OrderedMap<int, int> back;
    ASSERT_TRUE(MapFromJson(text, back));
    EXPECT_EQ(back, map);

    // Three keys meet two values, so key 7 is dropped without failing the read. The pairs left in
    // back from the previous read disappear too.
    ASSERT_TRUE(MapFromJson(R"({"keys":[5,6,7],"values":[50,60]})", back));
    EXPECT_EQ(back, (OrderedMap<int, int>{{5, 50}, {6, 60}}));

    OrderedMap<int, Record> tasks{{12, {12, "p", false, 0}}};
    EXPECT_EQ(MapToJson(tasks),
              R"({"keys":[12],"values":[{"_ID":12,"_Parms":"p","_Claimed":false,"_Time":0}]})");

    // The wrapper's notifications, as the serialiser calls them.
    Serialization<int, int> wrapper(map);
    // keys and values are filled by this call, so it has to come before they are read.
    wrapper.OnBeforeSerialize();
    EXPECT_EQ(wrapper.keys, (std::vector<int>{3, 1}));
    EXPECT_EQ(wrapper.values, (std::vector<int>{7, 2}));
}

TEST(Serialization, MalformedTextLogsOneErrorAndLeavesTheTargetAlone) {
    const std::vector<std::pair<const char*, const char*>> lists = {
        {"empty", ""},
        {"not JSON", "{\"target\":[1,2"},
        {"an array", "[1,2]"},
        {"no target", R"({"targets":[1]})"},
        {"target not an array", R"({"target":{"a":1}})"},
        {"a text element", R"({"target":[1,"2"]})"},
        {"a fraction", R"({"target":[1.5]})"},
        {"out of range", R"({"target":[2147483648]})"},
        {"null element", R"({"target":[null]})"},
    };
    for (const auto& [name, text] : lists) {
        engine::LogCapture log;
        // The 42 reveals partial writes: in the text element case the 1 is good and only the
        // second element fails, yet nothing of it may reach out.
        std::vector<int> out{42};
        EXPECT_FALSE(ListFromJson(text, out, "LvStatus")) << name;
        EXPECT_EQ(out, (std::vector<int>{42})) << name;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << name;
        EXPECT_TRUE(log.Contains("LvStatus")) << name;
    }

    // Types are not converted into one another: "1" is no number and 1 is no bool. A missing
    // member rejects the whole text instead of getting a default.
    const std::vector<std::pair<const char*, const char*>> records = {
        {"missing member", R"({"target":[{"_ID":1,"_Parms":"","_Claimed":true}]})"},
        {"wrong member type", R"({"target":[{"_ID":"1","_Parms":"","_Claimed":true,"_Time":0}]})"},
        {"bool as number", R"({"target":[{"_ID":1,"_Parms":"","_Claimed":1,"_Time":0}]})"},
        {"element not an object", R"({"target":[7]})"},
    };
    for (const auto& [name, text] : records) {
        engine::LogCapture log;
        std::vector<Record> out;
        EXPECT_FALSE(ListFromJson(text, out, "Task")) << name;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << name;
    }

    engine::LogCapture log;
    OrderedMap<int, int> map{{1, 1}};
    // Arrays of unequal length are accepted, but a missing values array is an error.
    EXPECT_FALSE(MapFromJson(R"({"keys":[1]})", map, "Task"));
    EXPECT_EQ(map, (OrderedMap<int, int>{{1, 1}}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST(Serialization, ARepeatedMapKeyKeepsItsFirstPairWithAnError) {
    engine::LogCapture log;
    OrderedMap<int, int> map;
    // The pair (1, 30) is dropped and logged, yet the call returns true, so a logged error does
    // not always mean a failed read.
    EXPECT_TRUE(MapFromJson(R"({"keys":[1,2,1],"values":[10,20,30]})", map, "Task"));
    EXPECT_EQ(map, (OrderedMap<int, int>{{1, 10}, {2, 20}}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST(Serialization, InvalidUtf8IsWrittenWithoutThrowing) {
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    const std::string text = ListToJson(std::vector<std::string>{std::string("a\xff") + "b"});
    std::vector<std::string> back;
    EXPECT_TRUE(ListFromJson(text, back));
    ASSERT_EQ(back.size(), 1u);
    // Only the ends are checked; what stands in place of the invalid byte is left open.
    EXPECT_EQ(back[0].front(), 'a');
    EXPECT_EQ(back[0].back(), 'b');
}

}  // namespace
