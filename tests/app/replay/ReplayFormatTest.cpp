// The replay file's bytes: what is written reads back the same, a file cut anywhere keeps every
// record before the cut, and a damaged or foreign file is refused with the byte it went wrong at.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/replay/ReplayFormat.h"

namespace {

using replay::Decode;
using replay::Encoder;
using replay::Header;
using replay::Record;
using replay::RecordType;

// A header with its optional parts filled in and values at the edges: a seed above the signed
// 32-bit range, negative numbers, the largest int, an empty text and a setting with nothing after
// its equals sign.
Header SomeHeader() {
    Header h;
    h.buildVersion = "9.8.7";
    h.sharedSeed = 4000000000u;
    h.cosmeticSeed = 7;
    h.language = "English";
    h.userConfig = "{\"ads.fill\":1}";
    h.config = {"native.network=online", "log.server="};
    h.hasSnapshot = true;
    h.snapshot.ints = {{"LLKMaxNum", 12}, {"Coins", -5}, {"Big", 2147483647}};
    h.snapshot.strings = {{"Lge", "English"}, {"Empty", ""}};
    // The hash covers the snapshot, so it is taken after the numbers and texts are in.
    h.storeHash = replay::HashStore(h.snapshot);
    h.hasGames = true;
    h.games.user = "ana";
    h.games.scores = {{"levels", "local:ana", "Ana", 40, false},
                      {"levels", "rival:0", "Kara12", -3, true}};
    h.games.achievements = {{"first", 2, 12.5, false}, {"all", 0, 100, true}};
    h.games.boards = {"levels"};
    return h;
}

// Records with values chosen to strain the encoding. Fields that a record does not set keep their
// defaults, which ExpectSame compares too.
std::vector<Record> EveryKind() {
    std::vector<Record> out;
    auto add = [&out](RecordType t, auto&& fill) {
        Record r;
        r.type = t;
        fill(r);
        out.push_back(r);
    };
    // Frames: a first long one, small steps either way, a jump, nothing, and a whole day.
    for (const std::int64_t ms :
         {16LL, 17LL, 16LL, 48LL, 15LL, 1000LL, 0LL, 24LL * 3600 * 1000, 16LL}) {
        // From 16 to 48 is a step of 32, one more than the short form takes. The day is 86400000
        // ms, and the 16 after it needs an equally long step back.
        add(RecordType::Frame, [ms](Record& r) { r.ms = ms; });
    }
    // Both coordinates are exact in binary, so they can be compared for equality after the round
    // trip.
    add(RecordType::Touch, [](Record& r) {
        r.id = 3;
        r.phase = replay::TouchPhase::Move;
        r.x = 320.25f;
        r.y = -4.5f;
    });
    // The highest key accepted: the damage test below has 13 refused.
    add(RecordType::Nav, [](Record& r) { r.key = 12; });
    add(RecordType::Focus, [](Record& r) { r.on = false; });
    add(RecordType::Pause, [](Record& r) { r.on = true; });
    add(RecordType::Native, [](Record& r) {
        r.object = "main";
        r.method = "OkBack";
        // The length is given so that the zero byte stays in the text; without it the string would
        // end after "a".
        r.argument = std::string("a\0b", 3);
    });
    add(RecordType::Reading, [](Record& r) {
        r.kind = 0;
        r.value = -1700000000123LL;
    });
    // All 64 bits set, which a signed or shortened field would not bring back.
    add(RecordType::Check, [](Record& r) {
        r.prefs = 0xFFFFFFFFFFFFFFFFULL;
        r.scene = 1;
    });
    // 2^32 - 1, the largest 32-bit seed, which must not come back as -1.
    add(RecordType::Seed, [](Record& r) {
        r.kind = 1;
        r.value = 4294967295LL;
    });
    add(RecordType::Quit, [](Record&) {});
    add(RecordType::End, [](Record& r) {
        r.prefs = 2;
        r.scene = 3;
        r.hasScreen = true;
        r.screen = 0x0123456789ABCDEFULL;
    });
    return out;
}

// One encoder writes the whole file, because a frame is stored as a step from the frame before it
// and the encoder has to remember that one.
std::string Encode(const Header& h, const std::vector<Record>& records) {
    Encoder e;
    e.WriteHeader(h);
    for (const Record& r : records) {
        e.Write(r);
    }
    return e.Take();
}

// Compares the fields whatever the record's type, so a decoder that carried a value over from an
// earlier record into an unused field would fail.
void ExpectSame(const Record& a, const Record& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.ms, b.ms);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.phase, b.phase);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.on, b.on);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.object, b.object);
    EXPECT_EQ(a.method, b.method);
    EXPECT_EQ(a.argument, b.argument);
    EXPECT_EQ(a.prefs, b.prefs);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.hasScreen, b.hasScreen);
    EXPECT_EQ(a.screen, b.screen);
}

TEST(ReplayFormat, EveryRecordReadsBackAsWritten) {
    const Header h = SomeHeader();
    const std::vector<Record> records = EveryKind();
    const replay::Decoded d = Decode(Encode(h, records));
    EXPECT_EQ(d.problem, "");
    EXPECT_FALSE(d.unusable);
    EXPECT_EQ(d.header.buildVersion, h.buildVersion);
    EXPECT_EQ(d.header.sharedSeed, h.sharedSeed);
    EXPECT_EQ(d.header.cosmeticSeed, h.cosmeticSeed);
    EXPECT_EQ(d.header.language, h.language);
    EXPECT_EQ(d.header.userConfig, h.userConfig);
    EXPECT_EQ(d.header.config, h.config);
    EXPECT_EQ(d.header.storeHash, h.storeHash);
    EXPECT_EQ(d.header.snapshot.ints, h.snapshot.ints);
    EXPECT_EQ(d.header.snapshot.strings, h.snapshot.strings);
    EXPECT_TRUE(d.header.hasGames);
    EXPECT_EQ(d.header.games, h.games);
    // Stops here on a difference, since the loop indexes both lists by the same number.
    ASSERT_EQ(d.records.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(d.records[i], records[i]);
    }
}

TEST(ReplayFormat, SteadyFramesTakeOneByteEach) {
    Encoder e;
    e.WriteHeader(SomeHeader());
    // The header's size is taken off below, so only the frames are counted.
    const std::size_t header = e.bytes().size();
    for (int i = 0; i < 600; ++i) {
        Record r;
        // The times alternate between 16 and 17 and the type stays at its default, a frame. The
        // first step is 16 from zero and the later ones are 1 up or down, all within 31.
        r.ms = 16 + i % 2;
        e.Write(r);
    }
    // Each as its step from the one before; a step beyond 31 ms takes the long form.
    EXPECT_EQ(e.bytes().size() - header, 600u);
    // The last frame was 17 ms, so this is a step of 983. It takes three bytes, for 603 in all.
    Record jump;
    jump.ms = 1000;
    e.Write(jump);
    EXPECT_EQ(e.bytes().size() - header, 600u + 3u);
}

TEST(ReplayFormat, StoreHashIgnoresOrderButSeesEveryValue) {
    engine::KeyValueStore::Batch a;
    a.ints = {{"x", 1}, {"y", 2}};
    a.strings = {{"s", "t"}};
    engine::KeyValueStore::Batch b;
    b.ints = {{"y", 2}, {"x", 1}};
    b.strings = {{"s", "t"}};
    EXPECT_EQ(replay::HashStore(a), replay::HashStore(b));
    // In b the first number is "y", so its value goes from 2 to 3 while the keys stay the same.
    b.ints[0].second = 3;
    EXPECT_NE(replay::HashStore(a), replay::HashStore(b));
    // A number and a text of the same spelling are different values.
    engine::KeyValueStore::Batch number;
    number.ints = {{"k", 1}};
    engine::KeyValueStore::Batch text;
    text.strings = {{"k", "1"}};
    EXPECT_NE(replay::HashStore(number), replay::HashStore(text));
}

TEST(ReplayFormat, AFileCutAnywhereKeepsTheRecordsBeforeTheCut) {
    const std::vector<Record> records = EveryKind();
    Encoder e;
    e.WriteHeader(SomeHeader());
    const std::size_t headerEnd = e.bytes().size();
    // Holds for each record the offset just past its last byte.
    std::vector<std::size_t> ends;
    for (const Record& r : records) {
        e.Write(r);
        ends.push_back(e.bytes().size());
    }
    const std::string whole = e.Take();
    // Tries a cut at every length short of the whole file, from the empty file on.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const replay::Decoded d = Decode(std::string_view(whole).substr(0, cut));
        // A cut inside the header leaves nothing to play. A cut exactly at its end is a usable
        // file with no records.
        if (cut < headerEnd) {
            EXPECT_TRUE(d.unusable);
            EXPECT_FALSE(d.problem.empty());
            continue;
        }
        std::size_t complete = 0;
        // Counts the records that end at or before the cut. With ends at 101 and 103, a cut at 102
        // keeps one record and a cut at 103 keeps two.
        while (complete < ends.size() && ends[complete] <= cut) {
            ++complete;
        }
        EXPECT_EQ(d.records.size(), complete);
        // The cut is inside a record unless it falls on the end of the last complete one or, with
        // none complete, on the end of the header. With ends at 101 and 103, a cut at 102 is
        // inside and one at 103 is not.
        const bool midRecord = complete == 0 ? cut > headerEnd : ends[complete - 1] != cut;
        // A cut between two records cannot be told from a file that ends there, so it is reported
        // neither as truncated nor as a problem.
        EXPECT_EQ(d.truncated, midRecord);
        EXPECT_EQ(d.problem.empty(), !midRecord);
    }
}

TEST(ReplayFormat, DamageIsNamedWithItsByte) {
    // A header with no records, so a tail added to it is the first record.
    const std::string good = Encode(SomeHeader(), {});
    struct Case {
        const char* what;
        std::string tail;
        const char* says;
    };
    // Tails with zero bytes in them are built with an explicit length, as they would otherwise end
    // at the first zero.
    const std::vector<Case> cases = {
        {"unknown tag", std::string("\x01", 1), "no record starts with the byte 1"},
        {"touch phase", std::string("\x03\x07\x00", 3), "a touch's phase is 7"},
        {"touch not finite",
         std::string("\x03\x00\x00", 3) + std::string("\x00\x00\xC0\x7F", 4) + std::string(4, '\0'),
         "not a coordinate"},
        {"key out of range", std::string("\x04\x0D", 2), "a key is 13"},
        {"focus not a flag", std::string("\x05\x02", 2), "must be 0 or 1"},
        {"reading kind", std::string("\x08\x03\x00", 3), "a reading's kind is 3"},
        {"long frame beyond a day", std::string("\x02\x81\xB8\xEE\x29", 5), "a frame's time"},
        {"frame before zero", std::string("\x40", 1), "less than no time"},
        {"varint too long", std::string("\x02") + std::string(10, '\xFF') + "\x01",
         "longer than 64 bits"},
        {"text too long", std::string("\x07\xFF\xFF\xFF\x7F", 5), "above its limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const replay::Decoded d = Decode(good + c.tail);
        // Damage is kept apart from the other two outcomes: the header was good, and the file did
        // not merely end too early.
        EXPECT_FALSE(d.unusable);
        EXPECT_FALSE(d.truncated);
        EXPECT_NE(d.problem.find(c.says), std::string::npos) << d.problem;
        // The offset is that of the record's first byte, not of the bad byte within it: a wrong
        // touch phase sits one byte further on but is reported at the tag.
        EXPECT_EQ(d.problemOffset, good.size());
        EXPECT_TRUE(d.records.empty());
    }
}

// A file of the first format, before the games service was kept: the same header without its
// games flag.
TEST(ReplayFormat, TheFirstFormatStillReads) {
    Header h = SomeHeader();
    h.hasGames = false;
    std::string v1 = Encode(h, {});
    // Without games the flag is the header's last byte and is zero. Dropping it gives the older
    // header, and this check makes sure that nothing else is dropped.
    ASSERT_EQ(v1.back(), '\0');
    v1.pop_back();
    // The format number is the byte after the eight letters of the signature.
    v1[8] = 1;
    // A second encoder without a header gives the bare records. It starts with no frame before it,
    // just as one that has written only a header.
    Encoder records;
    for (const Record& r : EveryKind()) {
        records.Write(r);
    }
    const replay::Decoded d = Decode(v1 + records.Take());
    EXPECT_EQ(d.problem, "");
    EXPECT_FALSE(d.header.hasGames);
    EXPECT_EQ(d.header.snapshot.ints, h.snapshot.ints);
    EXPECT_EQ(d.records.size(), EveryKind().size());

    // A damaged games service in the header is named like any other field: a progress of NaN.
    Header bad = SomeHeader();
    // Leaves one achievement, with a progress whose bytes can be found again in the header.
    bad.games.achievements = {{"x", 0, 50, false}};
    std::string bytes = Encode(bad, {});
    const double fifty = 50;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&fifty), 8));
    ASSERT_NE(at, std::string::npos);
    // The replacement is also eight bytes long, so the fields after it stay in place and only the
    // progress is wrong.
    bytes.replace(at, 8, std::string(reinterpret_cast<const char*>(&nan), 8));
    const replay::Decoded damaged = Decode(bytes);
    // Unlike damage in a record, damage in the header makes the whole file unusable.
    EXPECT_TRUE(damaged.unusable);
    EXPECT_NE(damaged.problem.find("not a percentage"), std::string::npos) << damaged.problem;
}

TEST(ReplayFormat, ForeignFilesAreRefusedBeforeAnyRecord) {
    std::string other = Encode(SomeHeader(), EveryKind());
    other[8] = 3;  // a later format
    // The signature alone is not enough to count as a replay. The file of format 3 has a full set
    // of records behind its header, and still none of them may be returned.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "not a replay"},
        {"PELMREPL", "not a replay"},
        {"{\"cmd\":\"advance\"}", "not a replay"},
        {other, "a replay of format 3; this build reads formats 1 to 2"},
    };
    for (const auto& [bytes, says] : cases) {
        const replay::Decoded d = Decode(bytes);
        EXPECT_TRUE(d.unusable);
        EXPECT_NE(d.problem.find(says), std::string::npos) << d.problem;
        EXPECT_TRUE(d.records.empty());
    }
}

}  // namespace
