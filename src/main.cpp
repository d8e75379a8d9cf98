#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/AppShell.h"
#include "app/AssetsFolder.h"
#include "app/CommandLine.h"
#include "app/ProcessState.h"
#include "app/automation/Commands.h"
#include "app/automation/ScriptRunner.h"
#include "app/replay/Player.h"
#include "app/replay/Recorder.h"
#include "app/replay/ReplayWindow.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogFile.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Speech.h"
#include "platform/engine/UserFolders.h"
#include "platform/native/SdlDesktopHost.h"
#include "platform/render/Effects.h"
#include "platform/render/GameWindow.h"
#include "platform/render/MixerAudio.h"
#include "platform/render/PerformanceClock.h"
#include "platform/render/RedrawGate.h"
#include "platform/render/TreeRenderer.h"
#include "platform/ui/GRoot.h"
#include "services/LogCollect.h"

// Where an installed program finds its assets from its own folder (set by the install rules).
#ifndef PELMORA_INSTALLED_ASSETS
#define PELMORA_INSTALLED_ASSETS ""
#endif

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

double MsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                     kProcessStart)
        .count();
}

void RegisterAllCommands(automation::ScriptRunner& runner, AppShell& shell) {
    automation::RegisterCoreCommands(runner, shell);
    automation::RegisterUiCommands(runner, shell);
    automation::RegisterGameCommands(runner, shell);
    automation::RegisterTaskCommands(runner, shell);
    automation::RegisterAdsCommands(runner, shell);
}

int RunHeadless(AppOptions options, const std::string& script, const std::string& record) {
    ResetProcessState();  // no back-end: headless runs are silent
    AppShell shell(std::move(options), nullptr);
    automation::ScriptRunner runner;
    RegisterAllCommands(runner, shell);
    // With --record the session is recorded from its start, after the set-up commands.
    std::unique_ptr<replay::Recorder> recorder;
    if (!record.empty()) {
        runner.OnStart([&shell, &recorder, &record] {
            recorder = replay::Recorder::Start(shell, record);
            shell.Start();
        });
    }
    // The game leaving (the exit window) ends the script after the line that caused it.
    engine::Application::SetQuitHandler([&shell, &runner] {
        shell.loop().Quit();
        runner.RequestQuit();
    });
    int failures = 0;
    if (script == "-") {
        failures = runner.Run(std::cin, std::cout);
    } else {
        std::error_code ec;
        std::ifstream in;
        // A folder opens as a stream on Linux and then reads as empty: refuse it by name.
        if (!std::filesystem::is_directory(script, ec)) {
            in.open(script);
        }
        if (!in.is_open()) {
            engine::Log::Error("Automation: cannot read the script " + script);
            return 2;
        }
        failures = runner.Run(in, std::cout);
    }
    if (recorder) {
        replay::Record quit;
        quit.type = replay::RecordType::Quit;
        shell.Input(quit);
        recorder->Finish();
    } else if (!record.empty()) {
        engine::Log::Error("Automation: nothing was recorded into " + record);
        ++failures;
    }
    return failures > 0 ? 1 : 0;
}

// noexcept: in the browser the loop below never returns; the page's runtime leaves this function by
// a JavaScript exception, and a caller with a C++ cleanup pending would take this function's stack
// back with it, where the loop's state lives. A call to a function that throws nothing needs no
// cleanup pad, so nothing above takes the stack. On the desktop an escaping exception ends the
// program either way.
int RunWindowed(AppOptions options, long exitAfterFrames) noexcept {
    // A played game deals from a seed of its own; scripted runs keep the fixed one until a script
    // seeds them. The replay keeps both.
    engine::Random::Shared().Seed(std::random_device{}());
    engine::Random::Cosmetic().Seed(std::random_device{}());
    // A played game keeps its progress, settings and log in the player's own folders; only
    // scripted runs start from a fresh one by default. --data-dir keeps all of them in one.
    engine::UserFolders folders;
    if (options.dataDir.empty()) {
        folders = engine::UserFolders::FromEnvironment();
    } else {
        folders = {options.dataDir, options.dataDir, options.dataDir};
    }
    std::unique_ptr<engine::LogFile> logFile;
    if (!folders.state.empty()) {
        logFile = engine::LogFile::Open(folders.state);
    }
    // Once the log file is open, so that it starts with the line.
    engine::Log::Info("Pelmora " PELMORA_VERSION ", assets in " + options.assets);
    folders.AdoptEarlierFolder(options.dataDir.empty() ? engine::UserFolders::LegacyDataFolder()
                                                       : std::string());
    if (folders.data.empty()) {
        engine::Log::Error("No folder for the player's progress (HOME is not set)");
    }
    options.dataDir = folders.data;
    options.configDir = folders.config;
    // The device is looked for once the first frame is on screen: one that does not answer
    // takes a while, and the clips and music the start asks for wait for it instead.
    auto audio = render::MixerAudio::Open();
    render::MixerAudio* heldAudio = audio.get();
    if (audio) {
        audio->Hold();
        engine::Audio::SetBackend(std::move(audio));
    }
    // Heard only when the player turns Speech on; the service is asked for on the first utterance.
    engine::Speech::SetVoice(engine::OpenHostVoice());
    std::string problem;
    // The window opens where the player left it.
    const std::string placeFile =
        folders.state.empty() ? std::string()
                              : (std::filesystem::path(folders.state) / "window.json").string();
    auto window = render::GameWindow::Open("Pelmora", problem, placeFile);
    if (!window) {
        std::cerr << "pelmora: " << problem << "\n";
        return 1;
    }
    render::PerformanceClock clock;
    // The game's frames see whole ms taken once per frame; the pacing below reads the real clock.
    replay::FrameClock frameClock(clock);
    // A driver that moves the time itself gets the manual clock of a headless run, and its first
    // command starts the game, so that set-up commands come before. Its session is its script's,
    // as a headless one is, and is not recorded.
    const bool driverMovesTime = engine::host::TakesCommands() && engine::host::DriverMovesTime();
    AppShell shell(std::move(options), driverMovesTime ? nullptr : &frameClock);
    shell.SetDesktopHost(std::make_unique<native::SdlDesktopHost>());
    const std::unique_ptr<replay::Recorder> recorder =
        driverMovesTime ? nullptr : replay::Recorder::StartSession(shell, folders.state);
    if (recorder) {
        // A reported error carries the session that led to it, while that stays small.
        LogCollect::SetAttachment(
            [&recorder] { return recorder->Bytes(LogCollect::kMaxAttachment); });
    }
    if (!driverMovesTime) {
        shell.Start();
    }
    // Drawn by the build beside the desktop's icons; a folder without it keeps SDL's default.
    if (const auto icon = engine::Resources::Resolve("Icon/pelmora", {".png"})) {
        window->SetIcon(*icon);
    }
    ui::GRoot& root = shell.root();
    engine::FrameLoop& loop = shell.loop();

    render::RedrawGate gate;
    render::DamageRenderer damage;
    render::WindowEvents events;
    // Something came from outside: a loop asleep runs its next frame now.
    bool woke = false;
    // Every input goes to the game through the recording, in the order it came.
    auto input = [&shell](const replay::Record& rec) { shell.Input(rec); };
    events.touch = [&input, &gate, &woke](int id, render::TouchPhase phase, float x, float y) {
        woke = true;
        gate.Invalidate();
        replay::Record rec;
        rec.type = replay::RecordType::Touch;
        rec.id = id;
        rec.phase = phase == render::TouchPhase::Begin  ? replay::TouchPhase::Begin
                    : phase == render::TouchPhase::Move ? replay::TouchPhase::Move
                                                        : replay::TouchPhase::End;
        rec.x = x;
        rec.y = y;
        input(rec);
    };
    events.focus = [&input, &woke](bool focus) {
        woke = true;
        replay::Record rec;
        rec.type = replay::RecordType::Focus;
        rec.on = focus;
        input(rec);
    };
    events.pause = [&input, &woke, &frameClock](bool paused) {
        woke = true;
        if (!paused) {
            // The loop skips the time spent minimised from the clock's time now, so the frame
            // clock takes it now too; the next frame's time counts from here in the replay as well.
            frameClock.Latch();
        }
        replay::Record rec;
        rec.type = replay::RecordType::Pause;
        rec.on = paused;
        input(rec);
    };
    engine::host::OnHidden([&events] { events.focus(false); });
    replay::Record quit;
    quit.type = replay::RecordType::Quit;
    events.quit = [&input, quit] { input(quit); };
    events.nav = [&input, &gate, &woke](ui::NavKey key) {
        woke = true;
        gate.Invalidate();
        replay::Record rec;
        rec.type = replay::RecordType::Nav;
        rec.key = static_cast<int>(key);
        input(rec);
    };

    // The automation commands, for a driver outside the program where the host takes them
    // (the browser page's script).
    std::optional<automation::ScriptRunner> commands;
    if (engine::host::TakesCommands()) {
        commands.emplace();
        RegisterAllCommands(*commands, shell);
        if (!driverMovesTime) {
            // The game is already running: the commands start nothing.
            commands->OnStart([] {});
            commands->Start();
        }
        engine::host::OfferCommands(
            [&commands](const std::string& line) { return commands->RunLine(line); });
    }

    // Frames run at the target rate on real time while anything moves; the screen is drawn only
    // in the frames that changed it, only where it changed. When a frame changed nothing and
    // nothing moves, the loop sleeps until an event comes or the earliest frame the timers,
    // countdowns and pending loads asked for (at most kIdleWaitUs): game time is real time, so
    // the frame that comes runs them exactly as a frame of the steady rate would. Where the
    // display paces the frames, a frame due within a quarter of a frame runs at once.
    // What shows the time asks for the frame in which it changes (a countdown's second, a
    // clock bar's pixel), and timers for theirs; the safety net catches what only polls (a
    // store problem reported by the disk thread, the day turning) within ten seconds.
    constexpr std::int64_t kIdleWaitUs = 10000000;
    bool first = true;
    bool asleep = false;
    std::int64_t nextFrameUs = clock.NowMicroseconds();
    const bool displayPaced = engine::host::DisplayPacesFrames();
    auto draw = [&] {
        render::Canvas& canvas = window->BeginFrame();
        if (window->TakeRedrawRequest() || !window->KeepsFrames()) {
            damage.Forget();
        }
        window->Present(damage.Draw(canvas, root, render::GameWindow::kBackground));
        gate.Drawn(root);
        if (first) {
            first = false;
            // The wall-clock stamp lets a launcher measure from before the process existed.
            const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
            engine::Log::Info("Pelmora: first frame drawn " + std::to_string(MsSinceStart()) +
                              " ms after start (unix ms " + std::to_string(wall) + ")");
            if (heldAudio != nullptr) {
                heldAudio->Release();
            }
        }
    };
    engine::host::RunMainLoop([&]() -> bool {
        if (!window->PumpEvents(events) || loop.hasQuit()) {
            input(quit);
            return false;
        }
        if (window->TakeRedrawRequest()) {
            // What the window showed is gone: the next frame is drawn whole.
            gate.Invalidate();
            damage.Forget();
            woke = true;
        }
        if (driverMovesTime) {
            // The commands run the frames; the window shows where they left the game.
            if (shell.started() && gate.NeedsDraw(root)) {
                draw();
            }
            return true;
        }
        if (asleep && woke) {
            nextFrameUs = clock.NowMicroseconds();
        }
        if (loop.isPaused()) {
            // Minimised: nothing to show, so the loop only listens for the window to come back.
            window->WaitForEvents(250);
            nextFrameUs = clock.NowMicroseconds();
            return true;
        }
        const std::int64_t frameUs = 1000000 / std::max(1, loop.targetFrameRate());
        const std::int64_t now = clock.NowMicroseconds();
        const std::int64_t early = displayPaced ? frameUs / 4 : 0;
        if (now + early < nextFrameUs) {
            // Rounded up, so the loop never spins on waits of no time.
            window->WaitForEvents(static_cast<int>((nextFrameUs - now + 999) / 1000));
            return true;
        }
        // A frame that came late sets the rhythm anew instead of running frames back to back.
        nextFrameUs = now - nextFrameUs >= frameUs ? now + frameUs : nextFrameUs + frameUs;
        woke = false;
        asleep = false;
        const std::uint64_t revision = root.revision();
        const std::int64_t frameMs = frameClock.Latch();
        if (recorder) {
            recorder->Frame(frameMs);
        }
        loop.Tick();
        if (recorder) {
            recorder->AfterFrame(now / 1000);
        }
        const bool changed = root.revision() != revision;
        if (gate.NeedsDraw(root)) {
            draw();
        }
        const bool moving = changed || gate.NeedsDraw(root) || root.animating() ||
                            render::Effects::Animating() || loop.touchCount() > 0 ||
                            window->Repeating();
        if (!moving) {
            const std::int64_t wait = std::min(loop.requestedFrameInUs(), kIdleWaitUs);
            if (wait > frameUs) {
                nextFrameUs = now + wait;
                asleep = true;
            }
        }
        if (exitAfterFrames > 0 && loop.frameCount() >= exitAfterFrames) {
            input(quit);
            return false;
        }
        return true;
    });
    LogCollect::SetAttachment({});
    if (recorder) {
        recorder->Finish();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (cl.action) {
        case CommandLine::Action::Help:
            std::cout << CommandLine::HelpText();
            return 0;
        case CommandLine::Action::Version:
            std::cout << "Pelmora " PELMORA_VERSION "\n";
            return 0;
        case CommandLine::Action::Fail:
            std::cerr << "pelmora: " << cl.error << "\n" << CommandLine::UsageText();
            return 2;
        case CommandLine::Action::Play:
            break;
    }
    if (!cl.assetsGiven) {
        cl.options.assets = DefaultAssetsFolder(ProgramPath(argc > 0 ? argv[0] : nullptr),
                                                PELMORA_INSTALLED_ASSETS, cl.options.assets);
    }
    if (const std::string problem = CommandLine::CheckFolders(cl.options); !problem.empty()) {
        std::cerr << "pelmora: " << problem << "\n";
        return 2;
    }
    if (cl.options.headless && !cl.replay.empty()) {
        const replay::PlayResult result = replay::PlayHeadless(cl.replay, std::move(cl.options));
        // The result line for whoever runs the playback; a file that does not play is an error
        // of the log as well.
        std::cout << "pelmora: " << cl.replay << ": " << result.message << std::endl;
        if (result.ExitCode() != 0) {
            engine::Log::Error("Replay: " + cl.replay + ": " + result.message);
        }
        return result.ExitCode();
    }
    if (cl.options.headless) {
        engine::Log::Info("Pelmora " PELMORA_VERSION ", assets in " + cl.options.assets);
        return RunHeadless(std::move(cl.options), cl.script, cl.record);
    }
    if (!cl.replay.empty()) {
        return replay::WatchReplay(std::move(cl.options), cl.replay);
    }
    return RunWindowed(std::move(cl.options), cl.exitAfterFrames);
}
