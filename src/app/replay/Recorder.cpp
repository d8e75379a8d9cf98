/*
 * Turns a session into the stream of records that Player runs through again. Start collects the
 * state the session begins from into a Header, Begin writes it and hooks the readings and native
 * answers, and from then on the records pass through Add into the encoder's buffer. HandOver moves
 * that buffer to the ReplayWriter. Playback depends on the order of the stream, so records must be
 * added in the order things happen. Once full_ is set no more is recorded, though the game plays
 * on.
 */
#include "app/replay/Recorder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/AppShell.h"
#include "app/replay/SessionState.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Readings.h"
#include "platform/sdk/GamesService.h"
#include "platform/ui/GRoot.h"

namespace replay {

// The time itself is rounded, not the difference, so fractions carry over instead of being lost.
// From 1234567 us it keeps 1234000; at 1250900 it keeps 1250000 and returns 16. A source that
// steps back leaves the time standing and gives 0.
std::int64_t FrameClock::Latch() {
    const std::int64_t before = nowUs_;
    const std::int64_t now = source_.NowMicroseconds() / 1000 * 1000;
    nowUs_ = std::max(now, before);
    return (nowUs_ - before) / 1000;
}

std::unique_ptr<Recorder> Recorder::Begin(AppShell& shell, const std::string& path,
                                          const Header& header) {
    auto writer = ReplayWriter::Create(path);
    if (!writer) {
        return nullptr;
    }
    std::unique_ptr<Recorder> r(new Recorder(shell, std::move(writer)));
    r->encoder_.WriteHeader(header);
    Recorder* raw = r.get();
    engine::Readings::SetObserver([raw](engine::Readings::Kind kind, std::int64_t value) {
        // Some are read every frame (the calendar day): only a new value is recorded, and a
        // playback answers with the last one until the next.
        std::optional<std::int64_t>& last = raw->lastReading_[static_cast<int>(kind)];
        // An empty optional equals no value, so the first reading of each kind is recorded even if
        // it is 0.
        if (last == value) {
            return;
        }
        last = value;
        Record rec;
        rec.type = RecordType::Reading;
        rec.kind = static_cast<int>(kind);
        rec.value = value;
        raw->Add(rec);
    });
    // The answers are only copied here and the list is left as it is, whereas the player's route
    // empties and refills it.
    shell.SetAnswerRoute([raw](std::vector<engine::MessageQueue::Message>& answers) {
        for (const auto& a : answers) {
            Record rec;
            rec.type = RecordType::Native;
            rec.object = a.object;
            rec.method = a.method;
            rec.argument = a.argument;
            raw->Add(rec);
        }
    });
    // Sends the header off before the game starts, so even a session that ends at once leaves a
    // file that can be identified.
    r->HandOver();
    shell.SetRecorder(r.get());
    return r;
}

std::unique_ptr<Recorder> Recorder::StartSession(AppShell& shell, const std::string& stateFolder) {
    namespace fs = std::filesystem;
    if (stateFolder.empty()) {
        return nullptr;
    }
    const std::string folder = (fs::path(stateFolder) / kFolderName).string();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Log::Warning("Replay: cannot keep replays in " + folder + ": " + ec.message());
        return nullptr;
    }
    // Runs before the new file exists: with a limit of 10, nine stay and the new one makes ten.
    KeepNewest(folder, kSessionsKept - 1);
    return Start(shell, NewReplayPath(folder));
}

std::unique_ptr<Recorder> Recorder::Start(AppShell& shell, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    Header header;
    header.buildVersion = engine::Application::version();
    header.sharedSeed = engine::Random::Shared().seed();
    header.cosmeticSeed = engine::Random::Cosmetic().seed();
    header.language = engine::Application::systemLanguage();
    header.config = shell.options().config;
    // Without a configuration folder the file is looked for in the data folder; with neither,
    // userConfig stays empty.
    const std::string& configDir =
        shell.options().configDir.empty() ? shell.options().dataDir : shell.options().configDir;
    if (!configDir.empty()) {
        const fs::path user = fs::path(configDir) / "config.json";
        if (fs::is_regular_file(user, ec) && fs::file_size(user, ec) <= kMaxConfigBytes) {
            std::ifstream in(user, std::ios::binary);
            header.userConfig.assign(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
        }
    }
    shell.OpenStore();
    header.snapshot = engine::PlatformStore::Get().ReadAll();
    // Hashed before the snapshot may be dropped below, so the fingerprint covers the full store.
    header.storeHash = HashStore(header.snapshot);
    // A running size to hold against the limit: an int under "level" adds 5 + 6 = 11, and "name"
    // with "Ada" adds 4 + 3 + 4 = 11.
    std::size_t snapshotBytes = 0;
    for (const auto& [key, value] : header.snapshot.ints) {
        snapshotBytes += key.size() + 6;
    }
    for (const auto& [key, value] : header.snapshot.strings) {
        snapshotBytes += key.size() + value.size() + 4;
    }
    header.hasSnapshot = snapshotBytes <= kMaxSnapshotBytes;
    // Player::Open refuses a replay without its snapshot, so such a file serves only as a record.
    if (!header.hasSnapshot) {
        header.snapshot = {};
    }
    // The games service's file as the session will find it; the game opens it again as it starts.
    sdk::GamesService::Open(shell.dataDir());
    header.games = sdk::GamesService::Read();
    sdk::GamesService::Close();
    std::size_t gamesBytes = header.games.user.size();
    for (const auto& s : header.games.scores) {
        gamesBytes += s.board.size() + s.player.size() + s.name.size() + 14;
    }
    for (const auto& a : header.games.achievements) {
        gamesBytes += a.id.size() + 15;
    }
    for (const std::string& b : header.games.boards) {
        gamesBytes += b.size() + 2;
    }
    header.hasGames = gamesBytes <= kMaxGamesBytes;
    // Unlike a missing snapshot this does not prevent playback, which then starts the service from
    // an empty file.
    if (!header.hasGames) {
        header.games = {};
    }
    return Begin(shell, path, header);
}

Recorder::Recorder(AppShell& shell, std::unique_ptr<ReplayWriter> writer)
    : shell_(shell), writer_(std::move(writer)) {}

Recorder::~Recorder() {
    // Both hooks hold a raw pointer to this recorder and must not outlive it.
    engine::Readings::SetObserver({});
    shell_.SetAnswerRoute({});
    if (shell_.recorder() == this) {
        shell_.SetRecorder(nullptr);
    }
}

void Recorder::Add(const Record& record) {
    if (full_ || finished_) {
        return;
    }
    encoder_.Write(record);
    // Tested after the write, so the record that crosses the limit is still in the encoder.
    // HandOver discards it, and the file ends with the last chunk handed over.
    if (size() > kMaxSessionBytes) {
        full_ = true;
        engine::Log::Warning("Replay: this session is too long to record further; " +
                             writer_->path() + " keeps its first " + std::to_string(written_) +
                             " bytes");
    }
}

void Recorder::Input(const Record& input) {
    Add(input);
    // The player may be leaving for good: what was played goes to the disk now.
    if (input.type == RecordType::Focus && !input.on) {
        HandOver(true);
    }
}

// Added before the frame runs, so what the game reads during the frame follows this record, which
// is where playback looks for it.
void Recorder::Frame(std::int64_t ms) {
    Record rec;
    rec.type = RecordType::Frame;
    rec.ms = ms;
    Add(rec);
}

void Recorder::AfterFrame(std::int64_t realMs) {
    // Counting first puts the checks after frames 120, 240 and so on, with none before the first
    // frame.
    if (++frames_ % kFramesPerCheck == 0) {
        Record rec;
        rec.type = RecordType::Check;
        rec.prefs = PrefsHash();
        rec.scene = SceneHash(shell_.root());
        Add(rec);
    }
    // The -1 makes the first frame hand over at once. After a hand-over at 5000 ms the next comes
    // at 6000 or later, in real time.
    if (lastHandOverMs_ < 0 || realMs - lastHandOverMs_ >= 1000) {
        lastHandOverMs_ = realMs;
        HandOver();
    }
}

void Recorder::HandOver(bool sync) {
    if (full_) {
        // The buffer is emptied so that it cannot grow while nothing is written any more.
        encoder_.bytes().clear();
        return;
    }
    std::string chunk = encoder_.Take();
    written_ += chunk.size();
    writer_->Append(std::move(chunk), sync);
    // The writer works on its own thread, so a failure usually shows up at a later hand-over than
    // the one that caused it.
    if (const std::string failure = writer_->TakeFailure(); !failure.empty()) {
        engine::Log::Warning(failure);
        full_ = true;
    }
}

void Recorder::Finish() {
    if (finished_) {
        return;
    }
    Record rec;
    rec.type = RecordType::End;
    rec.prefs = PrefsHash();
    rec.scene = SceneHash(shell_.root());
    rec.screen = ScreenHash(shell_.root());
    // A hash of 0 counts as no picture, and playback then skips the pixel comparison.
    rec.hasScreen = rec.screen != 0;
    Add(rec);
    // Set only after Add, which drops everything once finished_ is true. A full recording drops
    // the End record too, and playback reports it as cut short.
    finished_ = true;
    HandOver(true);
    writer_->Drain();
}

std::string Recorder::Bytes(std::size_t limit) {
    if (size() > limit) {
        return {};
    }
    // Draining first means the file holds all that was handed over, so adding the encoder's buffer
    // gives the stream in order with no gap.
    writer_->Drain();
    std::ifstream in(writer_->path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes + encoder_.bytes();
}

}  // namespace replay
