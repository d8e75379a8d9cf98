/*
 * Appends each analytics call as one JSON line to a file in the data folder and reads the lines
 * back. The public calls only build an object with its kind and fields; Record numbers it, adds
 * the key and channel once Start has run, rotates the file if needed and writes. The state shared
 * by all calls sits behind S(), and Reset replaces it whole.
 */
#include "platform/sdk/Analytics.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace sdk {
namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, &Analytics::Reset);

// The two failure flags keep a lasting fault to one log entry: each is set at the first failure
// and cleared by the next success of the same step.
struct State {
    bool started = false;
    std::string appKey;
    std::string channel;
    std::int64_t next = 1;
    std::size_t rotateBytes = Analytics::kDefaultRotateBytes;
    bool writeFailed = false;
    bool rotateFailed = false;
};

// Built on first use, so it is ready even for a call made while other statics are still being set
// up.
State& S() {
    static State state;
    return state;
}

constexpr std::size_t kMaxLineBytes = 64 * 1024;

void ReadFile(const std::filesystem::path& file, std::vector<nlohmann::json>& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        return;
    }
    // We write at most the rotation limit and one line more; a file far larger is not ours.
    if (size > 4 * S().rotateBytes + kMaxLineBytes) {
        engine::Log::Error("Analytics: " + file.string() + " is " + std::to_string(size) +
                           " bytes, more than this game writes; it is not read");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLineBytes) {
            continue;
        }
        // With exceptions off, a broken line, such as one cut short by a killed process, gives a
        // discarded value that is not an object and is skipped.
        auto j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (j.is_object()) {
            out.push_back(std::move(j));
        }
    }
}

}  // namespace

void Analytics::Start(const std::string& appKey, const std::string& channel) {
    State& s = S();
    s.started = true;
    s.appKey = appKey;
    s.channel = channel;
    // Recorded after the fields are set, so the start line already carries the key and channel.
    Record({{"kind", "start"}});
}

bool Analytics::started() {
    return S().started;
}

void Analytics::Event(const std::string& id, const std::string& label) {
    Record({{"kind", "event"}, {"id", id}, {"label", label}});
}

void Analytics::Event(const std::string& id, const std::map<std::string, std::string>& attributes) {
    Record({{"kind", "event"}, {"id", id}, {"attributes", attributes}});
}

void Analytics::StartLevel(const std::string& level) {
    Record({{"kind", "level_start"}, {"level", level}});
}

void Analytics::FinishLevel(const std::string& level) {
    Record({{"kind", "level_finish"}, {"level", level}});
}

void Analytics::FailLevel(const std::string& level) {
    Record({{"kind", "level_fail"}, {"level", level}});
}

void Analytics::Use(const std::string& item, int amount, double price) {
    Record({{"kind", "use"}, {"item", item}, {"amount", amount}, {"price", price}});
}

// Expects an object: in the callers' braces every entry must be a pair that begins with a string,
// or the JSON library builds an array and the keyed writes below throw.
void Analytics::Record(nlohmann::json line) {
    State& s = S();
    // The number is used up even when the line is not kept, so a gap in "n" shows lost events.
    line["n"] = s.next++;
    if (s.started) {
        line["app_key"] = s.appKey;
        line["channel"] = s.channel;
    }
    const std::string& folder = engine::Application::persistentDataPath();
    if (folder.empty()) {
        return;  // a bare process without a data folder records nothing
    }
    // Texts that are not UTF-8 (a label built from damaged data) are replaced, never thrown.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path file = std::filesystem::path(folder) / kFileName;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // At a limit of 100, a file of 90 bytes and a line of 20 rotate, while 80 and 20 still fit. A
    // missing or empty file is never rotated, so a line longer than the limit still gets written.
    if (!ec && size > 0 && size + text.size() > s.rotateBytes) {
        const std::filesystem::path rotated = std::filesystem::path(folder) / kRotatedName;
        std::filesystem::rename(file, rotated, ec);
        if (ec) {
            // The file keeps its bound: the event is dropped rather than written past it.
            if (!s.rotateFailed) {
                engine::Log::Error("Analytics: cannot move " + file.string() + " to " +
                                   rotated.string() + " (" + ec.message() +
                                   "); events are not kept until it can be moved");
            }
            s.rotateFailed = true;
            return;
        }
        s.rotateFailed = false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text;
    // Flushed before the test, so that an error in writing the buffered text is seen here and not
    // lost when the stream closes.
    out.flush();
    if (!out) {
        if (!s.writeFailed) {
            engine::Log::Error("Analytics: cannot write " + file.string() +
                               "; events are not kept until it can be written");
        }
        s.writeFailed = true;
        return;
    }
    s.writeFailed = false;
}

std::vector<nlohmann::json> Analytics::ReadBack() {
    std::vector<nlohmann::json> out;
    const std::string& folder = engine::Application::persistentDataPath();
    if (folder.empty()) {
        return out;
    }
    ReadFile(std::filesystem::path(folder) / kRotatedName, out);
    ReadFile(std::filesystem::path(folder) / kFileName, out);
    return out;
}

// Holds from the next Record on, and also moves the size up to which ReadBack accepts a file.
void Analytics::SetRotateBytes(std::size_t bytes) {
    S().rotateBytes = bytes;
}

void Analytics::Reset() {
    // The files stay on disk, so later lines follow the old ones with numbers that start at 1
    // again.
    S() = State{};
}

}  // namespace sdk
