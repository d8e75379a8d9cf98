#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/KeyValueStore.h"
#include "platform/sdk/GamesService.h"

// The replay file: what a session started from and every input it took, in order, with the frames
// between them. docs/replays.md describes the bytes; this is their one reader and writer.
namespace replay {

inline constexpr char kMagic[8] = {'P', 'E', 'L', 'M', 'R', 'E', 'P', 'L'};
// Format 1 has no games service; a build reads both.
inline constexpr std::uint8_t kFormatVersion = 2;
// Beyond these a file is damaged, not merely large.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
inline constexpr std::size_t kMaxTextBytes = 1u << 20;
inline constexpr std::size_t kMaxEntries = 100000;
inline constexpr std::int64_t kMaxFrameMs = 24LL * 3600 * 1000;
inline constexpr std::int64_t kMaxTouchId = 1 << 20;
inline constexpr float kMaxCoordinate = 1e6f;

enum class TouchPhase : std::uint8_t { Begin, Move, End };

struct Header {
    std::string buildVersion;
    std::uint32_t sharedSeed = 0;
    std::uint32_t cosmeticSeed = 0;
    // The device language the session saw.
    std::string language;
    // The player's config.json as it was (empty when there was none) and the --config values.
    std::string userConfig;
    std::vector<std::string> config;
    // Of the stored values at the start; the values themselves when they were small enough.
    std::uint64_t storeHash = 0;
    bool hasSnapshot = false;
    engine::KeyValueStore::Batch snapshot;
    // The games service's database (leaderboards with their rivals, achievements) and the user
    // the player is named after, when they were small enough; a playback starts fresh without.
    bool hasGames = false;
    sdk::GamesService::Contents games;
};

enum class RecordType : std::uint8_t {
    Frame,    // ms: the frame's time since the one before
    Touch,    // id, phase, x, y in design coordinates
    Nav,      // key: a ui::NavKey
    Focus,    // on
    Pause,    // on
    Native,   // object, method, argument: an answer of the native side, as delivered
    Reading,  // kind (engine::Readings::Kind), value
    Check,    // prefs, scene: the state after the last frame
    Quit,     // the window was closed
    End,      // prefs, scene, and screen when hasScreen: the state the session ended in
    Seed,     // kind (0 the shared generator, 1 the cosmetic one), value: a script's reseed
};

struct Record {
    RecordType type = RecordType::Frame;
    std::int64_t ms = 0;
    std::int64_t id = 0;
    TouchPhase phase = TouchPhase::Begin;
    float x = 0;
    float y = 0;
    int key = 0;
    bool on = false;
    int kind = 0;
    std::int64_t value = 0;
    std::string object;
    std::string method;
    std::string argument;
    std::uint64_t prefs = 0;
    std::uint64_t scene = 0;
    bool hasScreen = false;
    std::uint64_t screen = 0;
};

// Appends to a byte string; frames whose time is close to the one before take one byte.
class Encoder {
  public:
    void WriteHeader(const Header& header);
    void Write(const Record& record);
    std::string& bytes() { return out_; }
    const std::string& bytes() const { return out_; }
    // Hands over what was written so far and starts an empty buffer (the stream goes on).
    std::string Take();

  private:
    void Varint(std::uint64_t v);
    void Signed(std::int64_t v);
    void Text(std::string_view text);
    void Fixed64(std::uint64_t v);
    void Float(float v);

    std::string out_;
    std::int64_t lastFrameMs_ = 0;
};

struct Decoded {
    Header header;
    std::vector<Record> records;
    // Empty when every byte read; else what is wrong and at which byte. The records before it
    // are kept.
    std::string problem;
    std::size_t problemOffset = 0;
    // The bytes stop inside a record (a session cut short): what came before plays.
    bool truncated = false;
    // The header is missing or unreadable, or of a format this build does not read.
    bool unusable = false;
};

Decoded Decode(std::string_view bytes);

// Of stored values, independent of their order.
std::uint64_t HashStore(const engine::KeyValueStore::Batch& values);
// The same over views of values kept elsewhere (sorted in place).
struct StoredEntry {
    std::string_view key;
    int number = 0;
    std::string_view text;
    bool isText = false;
};
std::uint64_t HashStore(std::vector<StoredEntry>& entries);
// FNV-1a, 64 bits, for the scene and screen hashes.
class Hasher {
  public:
    void Add(std::string_view bytes);
    void Add(std::uint64_t v);
    void Add(float v);
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 1469598103934665603ULL;
};

}  // namespace replay
