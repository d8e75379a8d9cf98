#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/AppShell.h"
#include "app/ProcessState.h"
#include "app/automation/Commands.h"
#include "app/automation/ScriptRunner.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/render/GameWindow.h"
#include "platform/render/MixerAudio.h"
#include "platform/render/PerformanceClock.h"
#include "platform/render/TreeRenderer.h"
#include "platform/render/UserDataFolder.h"
#include "platform/ui/GRoot.h"

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

double MsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                     kProcessStart)
        .count();
}

void Usage() {
    std::cerr << "usage: pelmora [--data-dir DIR] [--assets DIR] [--exit-after-frames N]\n"
                 "       pelmora --headless --script FILE|- [--data-dir DIR] [--assets DIR]\n";
}

int RunHeadless(AppOptions options, const std::string& script) {
    ResetProcessState();  // no back-end: headless runs are silent
    AppShell shell(std::move(options), nullptr);
    automation::ScriptRunner runner;
    automation::RegisterCoreCommands(runner, shell);
    automation::RegisterUiCommands(runner, shell);
    int failures = 0;
    if (script == "-") {
        failures = runner.Run(std::cin, std::cout);
    } else {
        std::ifstream in(script);
        if (!in) {
            engine::Log::Error("Automation: cannot read the script " + script);
            return 2;
        }
        failures = runner.Run(in, std::cout);
    }
    return failures > 0 ? 1 : 0;
}

int RunWindowed(AppOptions options, long exitAfterFrames) {
    auto audio = render::MixerAudio::Open();
    if (audio) {
        engine::Audio::SetBackend(std::move(audio));
    }
    auto window = render::GameWindow::Open("Pelmora");
    if (!window) {
        return 1;
    }
    // A played game keeps its progress in the player's own folder; only scripted runs start
    // from a fresh one by default.
    if (options.dataDir.empty()) {
        options.dataDir = render::UserDataFolder();
    }
    render::PerformanceClock clock;
    AppShell shell(std::move(options), &clock);
    shell.Start();
    ui::GRoot& root = shell.root();
    engine::FrameLoop& loop = shell.loop();

    render::WindowEvents events;
    events.touch = [&root, &loop](int id, render::TouchPhase phase, float x, float y) {
        switch (phase) {
            case render::TouchPhase::Begin:
                loop.TouchDown();
                root.TouchBegin(id, {x, y});
                break;
            case render::TouchPhase::Move:
                root.TouchMove(id, {x, y});
                break;
            case render::TouchPhase::End:
                root.TouchEnd(id, {x, y});
                loop.TouchUp();
                break;
        }
    };
    events.focus = [&root, &loop](bool focus) {
        if (!focus) {
            root.CancelTouches();
            loop.touchCount(0);
        }
        loop.SetFocus(focus);
    };
    events.pause = [&loop](bool paused) { loop.SetPaused(paused); };
    events.quit = [&loop] { loop.Quit(); };

    bool first = true;
    while (window->PumpEvents(events) && !loop.hasQuit()) {
        loop.Tick();
        if (loop.isPaused()) {
            // Minimised: nothing to show, so the loop only listens for the window to come back.
            window->WaitForNextFrame(10);
            continue;
        }
        render::Canvas& canvas = window->BeginFrame();
        render::TreeRenderer::Draw(canvas, root);
        window->Present();
        if (first) {
            first = false;
            // The wall-clock stamp lets a launcher measure from before the process existed.
            const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
            engine::Log::Info("Pelmora: first frame drawn " + std::to_string(MsSinceStart()) +
                              " ms after start (unix ms " + std::to_string(wall) + ")");
        }
        window->WaitForNextFrame(loop.targetFrameRate());
        if (exitAfterFrames > 0 && loop.frameCount() >= exitAfterFrames) {
            break;
        }
    }
    loop.Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    bool headless = false;
    std::string script;
    std::string exitAfter;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                Usage();
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--script") {
            if (!value(script)) {
                return 2;
            }
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) {
                return 2;
            }
        } else if (arg == "--assets") {
            if (!value(options.assets)) {
                return 2;
            }
        } else if (arg == "--exit-after-frames") {
            // For measuring start-up and memory of a windowed run.
            if (!value(exitAfter)) {
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::cerr << "pelmora: unknown option " << arg << "\n";
            Usage();
            return 2;
        }
    }
    engine::Log::Info("Pelmora " PELMORA_VERSION);
    if (headless) {
        if (script.empty()) {
            std::cerr << "pelmora: --headless needs --script FILE or --script -\n";
            return 2;
        }
        options.headless = true;
        return RunHeadless(std::move(options), script);
    }
    long exitAfterFrames = 0;
    if (!exitAfter.empty()) {
        const char* end = exitAfter.data() + exitAfter.size();
        const auto [stop, ec] = std::from_chars(exitAfter.data(), end, exitAfterFrames);
        if (ec != std::errc() || stop != end || exitAfterFrames < 0) {
            std::cerr << "pelmora: --exit-after-frames needs a whole number of frames, not \""
                      << exitAfter << "\"\n";
            return 2;
        }
    }
    return RunWindowed(std::move(options), exitAfterFrames);
}
