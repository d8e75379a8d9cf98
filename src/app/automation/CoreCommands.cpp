/*
 * Registers the commands that steer the session itself: time, focus, random seeds, stored values,
 * the log, help and quit. A handler checks its arguments before it acts and throws CommandError on
 * a bad one, so a malformed command changes nothing; otherwise it returns the members of its
 * answer. Focus and seed travel to the shell as replay records through Input, while "preset"
 * writes to the platform store itself and therefore has to come before the game starts. The
 * handlers hold the shell and the runner by reference, so both must outlive every call.
 */
#include <memory>
#include <optional>
#include <vector>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "app/replay/ReplayFormat.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "platform/native/DesktopNative.h"
#include "platform/sdk/Analytics.h"

namespace automation {

namespace {

// Keeps the warnings and errors of the session for the "log" command.
struct LogTail {
    // Holds at most 1000 entries. Once full it keeps the oldest and drops newer ones until "log"
    // clears it.
    std::vector<nlohmann::json> entries;
    int handle = 0;
    LogTail() {
        // The callback captures this, so the object must stay at one address while subscribed.
        // That is why copying is deleted below and the destructor unsubscribes.
        handle = engine::Log::Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                if (type != engine::LogType::Log && entries.size() < 1000) {
                    entries.push_back({{"type", engine::LogTypeName(type)}, {"text", text}});
                }
            });
    }
    ~LogTail() { engine::Log::Unsubscribe(handle); }
    LogTail(const LogTail&) = delete;
    LogTail& operator=(const LogTail&) = delete;
};

}  // namespace

void RegisterCoreCommands(ScriptRunner& runner, AppShell& shell) {
    // Only stored here and run later by the runner, which leaves room for set-up commands before
    // the game starts.
    runner.OnStart([&shell] { shell.Start(); });

    runner.Register(
        "advance",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            constexpr std::int64_t kOneDayMs = 24 * 3600 * 1000;
            // Without "ms" the command advances 16 ms, which is one default step. One command
            // covers at most a day, 86400000 ms.
            const std::int64_t ms = IntegerArg(c, "ms", 16, 0, kOneDayMs);
            // The lower bound is 1 because steps of zero length would never add up to the
            // requested time.
            const std::int64_t step = IntegerArg(c, "step", 16, 1, kOneDayMs);
            // Only a run with a manual clock can be advanced by command.
            if (shell.manualClock() == nullptr) {
                throw CommandError("time runs on its own in a windowed run");
            }
            shell.Advance(ms, step);
            return {{"time_ms", shell.loop().timeMs()}, {"frame", shell.loop().frameCount()}};
        },
        "{\"ms\":N,\"step\":16} runs frames on the manual clock until N ms have passed");

    runner.Register(
        "focus",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            // The contains test must come first: c is const, and operator[] on a const JSON object
            // requires the key to exist.
            if (!c.contains("value") || !c["value"].is_boolean()) {
                throw CommandError("\"value\" must be true or false");
            }
            // As the player leaving for another app and coming back: every component hears it.
            replay::Record focus;
            focus.type = replay::RecordType::Focus;
            focus.on = c["value"].get<bool>();
            shell.Input(focus);
            return {{"focus", shell.loop().hasFocus()}};
        },
        "{\"value\":false} the application loses (false) or gains (true) the focus");

    runner.Register(
        "seed",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            if (!c.contains("value") || !c["value"].is_number_integer()) {
                throw CommandError("\"value\" must be a whole number");
            }
            // The conversion keeps the low 32 bits, so -1 seeds with 4294967295 and 4294967296
            // seeds with 0.
            const auto seed = static_cast<std::uint32_t>(c["value"].get<std::int64_t>());
            const std::string which = StringArg(c, "generator", "shared");
            if (which != "shared" && which != "cosmetic" && which != "both") {
                throw CommandError("\"generator\" is \"shared\", \"cosmetic\" or \"both\"");
            }
            // A seed is an input of the session: a recorded one keeps it in its place.
            replay::Record rec;
            rec.type = replay::RecordType::Seed;
            rec.value = seed;
            // "both" passes this test and the next one, so the same record is sent twice, first
            // with kind 0 and then with kind 1.
            if (which != "cosmetic") {
                rec.kind = 0;
                shell.Input(rec);
            }
            if (which != "shared") {
                rec.kind = 1;
                shell.Input(rec);
            }
            return {{"generator", which}};
        },
        "{\"value\":N,\"generator\":\"shared\"|\"cosmetic\"|\"both\"} seeds the random generators");

    runner.Register(
        "preset",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            if (!c.contains("values") || !c["values"].is_object()) {
                throw CommandError("\"values\" must be an object of keys and values");
            }
            // Every value is checked before any is written, and all go in one transaction:
            // the store holds the whole preset or none of it.
            engine::KeyValueStore::Batch batch;
            for (const auto& [key, value] : c["values"].items()) {
                if (value.is_number_integer()) {
                    // Empty when the number does not fit an int: 2147483647 is taken, 2147483648
                    // is refused. A fraction such as 1.0 is not an integer to the JSON library and
                    // ends in the last branch.
                    const std::optional<int> number = engine::JsonInteger<int>(value);
                    if (!number) {
                        throw CommandError("the value of \"" + key +
                                           "\" is outside the stored whole numbers (-2147483648 "
                                           "to 2147483647); nothing was stored");
                    }
                    batch.ints.emplace_back(key, *number);
                } else if (value.is_string()) {
                    batch.strings.emplace_back(key, value.get<std::string>());
                } else {
                    throw CommandError("the value of \"" + key +
                                       "\" must be a whole number or text; nothing was stored");
                }
            }
            // The store of the data folder takes the values before anything reads them.
            shell.OpenStore();
            using engine::KeyValueStore;
            using engine::PlatformStore;
            // Asked before the write so that a store that cannot be written is reported with its
            // own reason, apart from a write that was tried and refused.
            if (!PlatformStore::CanSave()) {
                throw CommandError(
                    std::string("nothing was stored: the store cannot be written (") +
                    KeyValueStore::WriteProblemName(PlatformStore::SaveProblem()) + ")");
            }
            if (!PlatformStore::Get().Write(batch)) {
                throw CommandError(
                    std::string("nothing was stored: the store refused the write (") +
                    KeyValueStore::WriteProblemName(PlatformStore::Get().lastWriteProblem()) + ")");
            }
            // A JSON object holds a key once and each key went into exactly one of the two lists,
            // so the sum is the number of keys given.
            return {{"count", batch.ints.size() + batch.strings.size()}};
        },
        "{\"values\":{\"key\":1,\"other\":\"text\"}} stores values before the game starts",
        /*setup=*/true);

    runner.Register(
        "desktop",
        [&shell](const nlohmann::json&) -> nlohmann::json {
            // The pointer form of the cast gives null for another kind of host, which becomes the
            // error below instead of an exception from the cast.
            auto* host = dynamic_cast<native::RecordingHost*>(&shell.desktopHost());
            if (host == nullptr) {
                throw CommandError("a windowed run hands these to the desktop itself");
            }
            // The host's records are copied and not cleared, so asking again repeats what was
            // already reported.
            return {
                {"clipboard", host->clipboard}, {"urls", host->urls}, {"notices", host->notices}};
        },
        "what the game handed to the desktop: clipboard text, links opened, notices shown");

    runner.Register(
        "analytics",
        [](const nlohmann::json&) -> nlohmann::json {
            return {{"events", sdk::Analytics::ReadBack()}};
        },
        "{} the analytics events recorded in the data folder so far, oldest first");

    runner.Register(
        "prefs",
        [](const nlohmann::json& c) -> nlohmann::json {
            nlohmann::json values = nlohmann::json::object();
            // Both kinds fill the same object, "int" first. A key named in both lists therefore
            // ends up with its string value.
            for (const char* kind : {"int", "string"}) {
                if (!c.contains(kind)) {
                    continue;
                }
                if (!c[kind].is_array()) {
                    throw CommandError(std::string("\"") + kind + "\" must be a list of keys");
                }
                for (const auto& k : c[kind]) {
                    if (!k.is_string()) {
                        throw CommandError("keys are text");
                    }
                    const std::string key = k.get<std::string>();
                    // Wrapped in std::string to compare the text; two plain char pointers would be
                    // compared by address.
                    if (std::string(kind) == "int") {
                        values[key] = PlayerPrefsMgr::GetInt(key, 0);
                    } else {
                        values[key] = PlayerPrefsMgr::GetString(key, "");
                    }
                }
            }
            return {{"values", values}};
        },
        "{\"int\":[keys],\"string\":[keys]} reads stored values through the cached store");

    // Subscribed at registration, so what is logged while the game starts is caught too. The
    // handler shares ownership because std::function needs a copyable capture and LogTail cannot
    // be copied; the subscription ends when the last copy of the handler goes.
    auto tail = std::make_shared<LogTail>();
    runner.Register(
        "log",
        [tail](const nlohmann::json& c) -> nlohmann::json {
            // Copied before the clearing below, which would otherwise empty the answer. With
            // "clear" false the entries stay and the next "log" repeats them.
            nlohmann::json out = tail->entries;
            if (c.value("clear", true)) {
                tail->entries.clear();
            }
            return {{"entries", out}};
        },
        "{} the warnings and errors logged since the last \"log\"");

    runner.Register(
        "help",
        [&runner](const nlohmann::json&) -> nlohmann::json {
            nlohmann::json list = nlohmann::json::object();
            // Read when the command runs, so commands registered after this one are listed as
            // well. The map keeps them sorted by name.
            for (const auto& [name, cmd] : runner.Commands()) {
                list[name] = cmd.help;
            }
            return {{"commands", list}};
        },
        "{} lists the commands");

    runner.Register(
        "quit",
        [&runner](const nlohmann::json&) -> nlohmann::json {
            // Only raises a flag. The handler returns normally, so "quit" is answered like any
            // other command before the runner stops.
            runner.RequestQuit();
            return nullptr;
        },
        "{} ends the session");
}

}  // namespace automation
