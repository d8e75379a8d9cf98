/*
 * Encodes a session's header and records into the replay byte stream and decodes that stream
 * again, refusing values outside the format's limits. Encoder and Reader mirror each other field
 * by field, so a change to the order on one side needs the same change on the other. Both sides
 * carry the time of the last frame, starting from 0, because a short frame stores only its
 * difference from it. Bad bytes throw Stop, which Decode catches and turns into a problem text and
 * an offset. The hashes at the end work on the same kinds of values but share no state with the
 * coding.
 */
#include "app/replay/ReplayFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Readings.h"
#include "platform/ui/NavKey.h"

namespace replay {

namespace {

// The values are the first byte of each record on disk, so renumbering one makes existing files
// read wrongly. The single tags stay below 0x40, which lets ReadRecord test for the frame range
// before its switch.
enum Tag : std::uint8_t {
    kFrameLong = 0x02,
    kTouch = 0x03,
    kNav = 0x04,
    kFocus = 0x05,
    kPause = 0x06,
    kNative = 0x07,
    kReading = 0x08,
    kCheck = 0x09,
    kQuit = 0x0A,
    kEnd = 0x0B,
    kSeed = 0x0C,
    // 0x40 to 0x7F: a frame whose time differs from the one before by tag - kFrameZero ms.
    kFrameShortFirst = 0x40,
    // The range holds steps from -32 (0x40) to +31 (0x7F): after a frame of 16 ms, one of 17 ms is
    // the single byte 0x61.
    kFrameZero = 0x60,
    kFrameShortLast = 0x7F,
};

// Counts on Previous being the last key; a key placed after it would be refused by ReadRecord.
constexpr int kNavKeys = static_cast<int>(ui::NavKey::Previous) + 1;

// Thrown inside Decode only: where the bytes stop making sense.
struct Stop {
    std::string what;
    // True when the bytes ran out, false when they are there but hold something the format does
    // not allow.
    bool truncated;
};

// Walks the bytes that follow the magic and the version, so its offsets count from there. Each
// read either goes through Byte or checks the length left itself, so at_ never passes the end. The
// view does not own the bytes; they must outlive the reader.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t offset() const { return at_; }
    bool done() const { return at_ >= bytes_.size(); }

    std::uint8_t Byte() {
        if (at_ >= bytes_.size()) {
            throw Stop{"the file ends in the middle of a record", true};
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    // Seven bits a byte, lowest group first, the top bit set on all but the last: 0xAC 0x02 gives
    // 0x2C + (2 << 7) = 300.
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            // The tenth byte lands on bit 63 and has room for one bit, so a payload above 1 is
            // refused instead of losing its upper bits in the shift.
            if (shift == 63 && (b & 0x7E) != 0) {
                break;
            }
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        throw Stop{"a number is longer than 64 bits", false};
    }
    // Undoes the zigzag of Encoder::Signed, where the lowest bit is the sign: 0, 1, 2, 3 read as
    // 0, -1, 1, -2. For 3 the shift gives 1, and the xor with -1 makes it -2.
    std::int64_t Signed() {
        const std::uint64_t v = Varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    // The limit is checked on the full 64 bits, before a caller narrows the value or loops on it
    // as a count.
    std::uint64_t Bounded(std::uint64_t max, const char* what) {
        const std::uint64_t v = Varint();
        if (v > max) {
            throw Stop{std::string(what) + " is " + std::to_string(v) + ", above its limit of " +
                           std::to_string(max),
                       false};
        }
        return v;
    }
    std::string Text(const char* what) {
        const std::size_t n = Bounded(kMaxTextBytes, what);
        // Compared before the string is made, so a false length allocates nothing. Moving at_ to
        // the end makes a header's problem offset point to where the bytes ran out.
        if (n > bytes_.size() - at_) {
            at_ = bytes_.size();
            throw Stop{"the file ends in the middle of a record", true};
        }
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        return s;
    }
    // Put together from the low byte up, so the result does not depend on the byte order of the
    // machine.
    std::uint64_t Fixed64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        }
        return v;
    }
    float Coordinate(const char* what) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        }
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        // The finite test comes first because a NaN compares false with the limit and would pass
        // the second test alone.
        if (!std::isfinite(f) || std::fabs(f) > kMaxCoordinate) {
            throw Stop{std::string(what) + " is not a coordinate on the screen", false};
        }
        return f;
    }
    bool Flag(const char* what) {
        const std::uint8_t b = Byte();
        // Stricter than taking nonzero as true: another value here means that the reader is out of
        // step with the stream.
        if (b > 1) {
            throw Stop{std::string(what) + " must be 0 or 1, not " + std::to_string(b), false};
        }
        return b == 1;
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The vectors grow entry by entry instead of reserving the announced count, so a false count runs
// into the end of the bytes and throws before it costs much memory.
sdk::GamesService::Contents ReadGames(Reader& r) {
    sdk::GamesService::Contents c;
    c.user = r.Text("the user name's length");
    const std::size_t scores = r.Bounded(kMaxEntries, "the number of scores");
    for (std::size_t i = 0; i < scores; ++i) {
        sdk::GamesService::Contents::Score s;
        s.board = r.Text("a leaderboard's name length");
        s.player = r.Text("a player id's length");
        s.name = r.Text("a player name's length");
        s.score = r.Signed();
        s.rival = r.Flag("the rival flag");
        c.scores.push_back(std::move(s));
    }
    const std::size_t achievements = r.Bounded(kMaxEntries, "the number of achievements");
    for (std::size_t i = 0; i < achievements; ++i) {
        sdk::GamesService::AchievementState a;
        a.id = r.Text("an achievement's id length");
        a.steps = static_cast<int>(r.Bounded(1u << 30, "an achievement's steps"));
        const std::uint64_t bits = r.Fixed64();
        std::memcpy(&a.percent, &bits, sizeof a.percent);
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        if (!(a.percent >= 0 && a.percent <= 100)) {
            throw Stop{"the progress of achievement \"" + a.id + "\" is not a percentage", false};
        }
        a.unlocked = r.Flag("the unlocked flag");
        c.achievements.push_back(std::move(a));
    }
    const std::size_t boards = r.Bounded(kMaxEntries, "the number of leaderboards");
    for (std::size_t i = 0; i < boards; ++i) {
        c.boards.push_back(r.Text("a leaderboard's name length"));
    }
    return c;
}

// Fields come in the order of Encoder::WriteHeader. Format 1 ends after the snapshot, so for it
// hasGames keeps its default of false and the next byte is already a record's tag.
Header ReadHeader(Reader& r, int version) {
    Header h;
    h.buildVersion = r.Text("the build version's length");
    h.sharedSeed = static_cast<std::uint32_t>(r.Bounded(UINT32_MAX, "the shared seed"));
    h.cosmeticSeed = static_cast<std::uint32_t>(r.Bounded(UINT32_MAX, "the cosmetic seed"));
    h.language = r.Text("the language's length");
    h.userConfig = r.Text("the configuration's length");
    const std::size_t configs = r.Bounded(kMaxEntries, "the number of configuration values");
    for (std::size_t i = 0; i < configs; ++i) {
        h.config.push_back(r.Text("a configuration value's length"));
    }
    h.storeHash = r.Fixed64();
    h.hasSnapshot = r.Flag("the snapshot flag");
    if (h.hasSnapshot) {
        const std::size_t ints = r.Bounded(kMaxEntries, "the number of stored numbers");
        for (std::size_t i = 0; i < ints; ++i) {
            std::string key = r.Text("a stored key's length");
            const std::int64_t v = r.Signed();
            // Checked before the cast to int, which would otherwise quietly store a different
            // number.
            if (v < INT32_MIN || v > INT32_MAX) {
                throw Stop{"the stored number of \"" + key + "\" is outside the stored range",
                           false};
            }
            h.snapshot.ints.emplace_back(std::move(key), static_cast<int>(v));
        }
        const std::size_t strings = r.Bounded(kMaxEntries, "the number of stored texts");
        for (std::size_t i = 0; i < strings; ++i) {
            std::string key = r.Text("a stored key's length");
            h.snapshot.strings.emplace_back(std::move(key), r.Text("a stored text's length"));
        }
    }
    if (version >= 2) {
        h.hasGames = r.Flag("the games service flag");
        if (h.hasGames) {
            h.games = ReadGames(r);
        }
    }
    return h;
}

// Only frames update lastFrameMs, so touches or checks between two frames do not disturb the
// difference that the next short frame is built on.
Record ReadRecord(Reader& r, std::int64_t& lastFrameMs) {
    Record rec;
    const std::uint8_t tag = r.Byte();
    if (tag >= kFrameShortFirst && tag <= kFrameShortLast) {
        rec.type = RecordType::Frame;
        // With a last frame of 16 ms, tag 0x50 gives 16 + (80 - 96) = 0 ms, the lowest allowed;
        // 0x4F would give -1 and is refused below.
        rec.ms = lastFrameMs + (static_cast<int>(tag) - kFrameZero);
        if (rec.ms < 0) {
            throw Stop{"a frame takes less than no time", false};
        }
        lastFrameMs = rec.ms;
        return rec;
    }
    switch (tag) {
        case kFrameLong:
            rec.type = RecordType::Frame;
            rec.ms = static_cast<std::int64_t>(r.Bounded(kMaxFrameMs, "a frame's time"));
            lastFrameMs = rec.ms;
            break;
        case kTouch: {
            rec.type = RecordType::Touch;
            const std::uint8_t phase = r.Byte();
            if (phase > static_cast<std::uint8_t>(TouchPhase::End)) {
                throw Stop{"a touch's phase is " + std::to_string(phase), false};
            }
            rec.phase = static_cast<TouchPhase>(phase);
            rec.id = static_cast<std::int64_t>(r.Bounded(kMaxTouchId, "a touch's id"));
            rec.x = r.Coordinate("a touch's x");
            rec.y = r.Coordinate("a touch's y");
            break;
        }
        case kNav:
            rec.type = RecordType::Nav;
            rec.key = static_cast<int>(r.Bounded(kNavKeys - 1, "a key"));
            break;
        case kFocus:
            rec.type = RecordType::Focus;
            rec.on = r.Flag("a focus change");
            break;
        case kPause:
            rec.type = RecordType::Pause;
            rec.on = r.Flag("a pause");
            break;
        case kNative:
            rec.type = RecordType::Native;
            rec.object = r.Text("a native answer's object");
            rec.method = r.Text("a native answer's method");
            rec.argument = r.Text("a native answer's argument");
            break;
        case kReading:
            rec.type = RecordType::Reading;
            rec.kind =
                static_cast<int>(r.Bounded(engine::Readings::kKinds - 1, "a reading's kind"));
            rec.value = r.Signed();
            break;
        case kCheck:
            rec.type = RecordType::Check;
            rec.prefs = r.Fixed64();
            rec.scene = r.Fixed64();
            break;
        case kQuit:
            rec.type = RecordType::Quit;
            break;
        case kEnd:
            rec.type = RecordType::End;
            rec.prefs = r.Fixed64();
            rec.scene = r.Fixed64();
            rec.hasScreen = r.Flag("the screen flag");
            // The hash is in the stream only when the flag is set; reading it regardless would
            // swallow eight bytes of whatever follows.
            rec.screen = rec.hasScreen ? r.Fixed64() : 0;
            break;
        case kSeed:
            rec.type = RecordType::Seed;
            rec.kind = r.Flag("a seed's generator") ? 1 : 0;
            rec.value = static_cast<std::int64_t>(r.Bounded(UINT32_MAX, "a seed"));
            break;
        default:
            // Records carry no length, so an unknown one cannot be skipped and decoding has to end
            // here.
            throw Stop{"no record starts with the byte " + std::to_string(tag), false};
    }
    return rec;
}

}  // namespace

// A value below 0x80 takes one byte, 0 included; the largest 64-bit value takes ten.
void Encoder::Varint(std::uint64_t v) {
    while (v >= 0x80) {
        out_.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out_.push_back(static_cast<char>(v));
}

// The shift by 63 yields all ones for a negative value, so small numbers of either sign stay
// short: -2 becomes -4 ^ -1 = 3, one byte, where a plain cast would need ten.
void Encoder::Signed(std::int64_t v) {
    Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// Cuts the text at the limit that Reader::Text enforces. The length written is that of the cut
// text, so the fields after it stay in step.
void Encoder::Text(std::string_view text) {
    const std::string_view kept = text.substr(0, kMaxTextBytes);
    Varint(kept.size());
    out_.append(kept);
}

void Encoder::Fixed64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void Encoder::Float(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
}

// Has to be called once, before the first Write: Decode expects the magic, the version and the
// header at the start and takes everything after them as records.
void Encoder::WriteHeader(const Header& h) {
    out_.append(kMagic, sizeof kMagic);
    out_.push_back(static_cast<char>(kFormatVersion));
    Text(h.buildVersion);
    Varint(h.sharedSeed);
    Varint(h.cosmeticSeed);
    Text(h.language);
    Text(h.userConfig);
    Varint(h.config.size());
    for (const std::string& c : h.config) {
        Text(c);
    }
    Fixed64(h.storeHash);
    out_.push_back(h.hasSnapshot ? 1 : 0);
    if (h.hasSnapshot) {
        Varint(h.snapshot.ints.size());
        for (const auto& [key, value] : h.snapshot.ints) {
            Text(key);
            Signed(value);
        }
        Varint(h.snapshot.strings.size());
        for (const auto& [key, value] : h.snapshot.strings) {
            Text(key);
            Text(value);
        }
    }
    out_.push_back(h.hasGames ? 1 : 0);
    if (h.hasGames) {
        const sdk::GamesService::Contents& g = h.games;
        Text(g.user);
        Varint(g.scores.size());
        for (const auto& s : g.scores) {
            Text(s.board);
            Text(s.player);
            Text(s.name);
            Signed(s.score);
            out_.push_back(s.rival ? 1 : 0);
        }
        Varint(g.achievements.size());
        for (const auto& a : g.achievements) {
            Text(a.id);
            // Brought into the range that ReadGames accepts, since one value outside it would make
            // the whole header unreadable; -5 steps are written as 0.
            Varint(static_cast<std::uint64_t>(std::clamp(a.steps, 0, 1 << 30)));
            // The NaN test is separate because clamp hands a NaN back unchanged.
            const double percent = std::isnan(a.percent) ? 0.0 : std::clamp(a.percent, 0.0, 100.0);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &percent, sizeof bits);
            Fixed64(bits);
            out_.push_back(a.unlocked ? 1 : 0);
        }
        Varint(g.boards.size());
        for (const std::string& b : g.boards) {
            Text(b);
        }
    }
}

void Encoder::Write(const Record& rec) {
    switch (rec.type) {
        case RecordType::Frame: {
            // Clamped before the step is taken, so lastFrameMs_ holds exactly the time the decoder
            // will arrive at.
            const std::int64_t ms = std::clamp<std::int64_t>(rec.ms, 0, kMaxFrameMs);
            const std::int64_t step = ms - lastFrameMs_;
            // After 16 ms, a frame of 47 ms is a step of 31 and fits in the tag 0x7F; one of 48 ms
            // needs kFrameLong and a varint, two bytes.
            if (step >= kFrameShortFirst - kFrameZero && step <= kFrameShortLast - kFrameZero) {
                out_.push_back(static_cast<char>(kFrameZero + step));
            } else {
                out_.push_back(static_cast<char>(kFrameLong));
                Varint(static_cast<std::uint64_t>(ms));
            }
            lastFrameMs_ = ms;
            break;
        }
        case RecordType::Touch:
            out_.push_back(static_cast<char>(kTouch));
            out_.push_back(static_cast<char>(rec.phase));
            Varint(static_cast<std::uint64_t>(std::clamp<std::int64_t>(rec.id, 0, kMaxTouchId)));
            Float(rec.x);
            Float(rec.y);
            break;
        case RecordType::Nav:
            out_.push_back(static_cast<char>(kNav));
            Varint(static_cast<std::uint64_t>(rec.key));
            break;
        case RecordType::Focus:
        case RecordType::Pause:
            out_.push_back(static_cast<char>(rec.type == RecordType::Focus ? kFocus : kPause));
            out_.push_back(rec.on ? 1 : 0);
            break;
        case RecordType::Native:
            out_.push_back(static_cast<char>(kNative));
            Text(rec.object);
            Text(rec.method);
            Text(rec.argument);
            break;
        case RecordType::Reading:
            out_.push_back(static_cast<char>(kReading));
            Varint(static_cast<std::uint64_t>(rec.kind));
            Signed(rec.value);
            break;
        case RecordType::Check:
            out_.push_back(static_cast<char>(kCheck));
            Fixed64(rec.prefs);
            Fixed64(rec.scene);
            break;
        case RecordType::Quit:
            out_.push_back(static_cast<char>(kQuit));
            break;
        case RecordType::Seed:
            out_.push_back(static_cast<char>(kSeed));
            out_.push_back(rec.kind == 1 ? 1 : 0);
            // Keeps the low 32 bits, the most that ReadRecord accepts for a seed: -1 is written as
            // 4294967295.
            Varint(static_cast<std::uint64_t>(rec.value) & UINT32_MAX);
            break;
        case RecordType::End:
            out_.push_back(static_cast<char>(kEnd));
            Fixed64(rec.prefs);
            Fixed64(rec.scene);
            out_.push_back(rec.hasScreen ? 1 : 0);
            if (rec.hasScreen) {
                Fixed64(rec.screen);
            }
            break;
    }
}

// Leaves lastFrameMs_ alone, because the chunks are parts of one stream: resetting it would make
// the first short frame of the next chunk decode to a wrong time.
std::string Encoder::Take() {
    std::string taken;
    taken.swap(out_);
    return taken;
}

// A bad header makes the whole file unusable, while a bad record ends the loop and keeps the
// records read before it. No exception of type Stop leaves this function.
Decoded Decode(std::string_view bytes) {
    Decoded d;
    if (bytes.size() > kMaxFileBytes) {
        d.unusable = true;
        d.problem =
            "the file is larger than a replay can be (" + std::to_string(bytes.size()) + " bytes)";
        return d;
    }
    // The size is tested first so that both the comparison and the version byte after it stay
    // inside the view: 8 + 1 = 9 bytes at least.
    if (bytes.size() < sizeof kMagic + 1 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        d.unusable = true;
        d.problem = "not a replay (it does not start with PELMREPL)";
        return d;
    }
    const auto version = static_cast<std::uint8_t>(bytes[sizeof kMagic]);
    if (version < 1 || version > kFormatVersion) {
        d.unusable = true;
        d.problem = "a replay of format " + std::to_string(version) +
                    "; this build reads formats 1 to " + std::to_string(kFormatVersion);
        return d;
    }
    Reader r(bytes.substr(sizeof kMagic + 1));
    // Reader offsets start after these 9 bytes; adding them back gives positions in the file.
    const std::size_t base = sizeof kMagic + 1;
    try {
        d.header = ReadHeader(r, version);
    } catch (const Stop& stop) {
        d.unusable = true;
        d.truncated = stop.truncated;
        d.problem = "the header is unreadable: " + stop.what;
        d.problemOffset = base + r.offset();
        return d;
    }
    std::int64_t lastFrameMs = 0;
    while (!r.done()) {
        // Remembered before reading, so the reported offset is that of the broken record's tag and
        // not of the byte where reading gave up.
        const std::size_t start = r.offset();
        try {
            d.records.push_back(ReadRecord(r, lastFrameMs));
        } catch (const Stop& stop) {
            d.truncated = stop.truncated;
            d.problem = stop.what;
            d.problemOffset = base + start;
            break;
        }
    }
    return d;
}

// The entries only view the batch's strings, which stay alive in the caller for the length of the
// call.
std::uint64_t HashStore(const engine::KeyValueStore::Batch& values) {
    std::vector<StoredEntry> entries;
    entries.reserve(values.ints.size() + values.strings.size());
    for (const auto& [key, value] : values.ints) {
        entries.push_back({key, value, {}, false});
    }
    for (const auto& [key, value] : values.strings) {
        entries.push_back({key, 0, value, true});
    }
    return HashStore(entries);
}

std::uint64_t HashStore(std::vector<StoredEntry>& entries) {
    // The second criterion gives a number and a text under the same key a fixed order, number
    // first; without it the sum could depend on the order they came in.
    std::sort(entries.begin(), entries.end(), [](const StoredEntry& a, const StoredEntry& b) {
        return a.key != b.key ? a.key < b.key : a.isText < b.isText;
    });
    Hasher h;
    for (const StoredEntry& e : entries) {
        h.Add(e.key);
        if (e.isText) {
            // The marker keeps a number and a text apart even where their bytes would be alike.
            h.Add(std::string_view("s"));
            h.Add(e.text);
        } else {
            h.Add(std::string_view("i"));
            // Goes through 32 unsigned bits, so -1 is hashed as 0x00000000FFFFFFFF, without its
            // sign spread over the upper half.
            h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.number)));
        }
    }
    return h.value();
}

// The length goes in first, so that "ab" followed by "c" does not hash like "a" followed by "bc".
void Hasher::Add(std::string_view bytes) {
    Add(static_cast<std::uint64_t>(bytes.size()));
    for (const char c : bytes) {
        h_ = (h_ ^ static_cast<std::uint8_t>(c)) * 1099511628211ULL;
    }
}

void Hasher::Add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h_ = (h_ ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ULL;
    }
}

// Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but give different hashes.
void Hasher::Add(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
}

}  // namespace replay
