/*
 * Plays a replay file in a window, with pause, single steps, speeds and a seek bar. Each turn of
 * the main loop takes in events, carries out a pending seek, turns the real time passed into
 * recording time owed, steps the player while a whole frame is owed, and then draws the game and
 * the bar over it. The event handlers and the loop share local variables by reference, the player
 * among them, which a seek backwards replaces. The exit code is 2 for an unreadable file, 1
 * without a window, and otherwise the one of the play result.
 */
#include "app/replay/ReplayWindow.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/Player.h"
#include "app/replay/SeekBar.h"
#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/render/GameWindow.h"
#include "platform/render/PerformanceClock.h"
#include "platform/render/TreeRenderer.h"

namespace replay {

int WatchReplay(AppOptions options, const std::string& file) {
    std::string bytes;
    std::string problem;
    PlayResult result;
    if (!ReadReplayFile(file, bytes, problem)) {
        engine::Log::Error("Replay: " + problem);
        return 2;
    }
    // Copied before the options are moved into the first player, because seeking backwards opens
    // another one from the same bytes and options.
    const AppOptions base = options;
    std::unique_ptr<Player> player = Player::Open(bytes, std::move(options), result);
    if (!player) {
        engine::Log::Error("Replay: " + file + ": " + result.message);
        return result.ExitCode();
    }
    auto window = render::GameWindow::Open("Pelmora replay", problem);
    if (!window) {
        std::cerr << "pelmora: " << problem << "\n";
        return 1;
    }
    render::PerformanceClock clock;
    render::DamageRenderer damage;
    double speed = 1;
    bool paused = false;
    bool step = false;
    bool closed = false;
    bool playing = true;
    // The speed is cut to three characters: 0.5 prints as x0.5 and 8 as x8.0.
    auto say = [&speed, &paused, &player] {
        std::cout << "replay: frame " << player->frames() << ", "
                  << static_cast<long long>(player->PlayedMs()) / 1000 << " s, "
                  << (paused ? "paused" : "x" + std::to_string(speed).substr(0, 3)) << std::endl;
    };
    auto finished = [&playing, &player, &file] {
        playing = false;
        std::cout << "pelmora: " << file << ": " << player->Result().message << std::endl;
    };
    // Plays on without drawing until the recording's time reaches `ms`.
    auto seek = [&](double ms) {
        // A player only moves forward, so an earlier time means starting over from the first
        // frame; playing is set again in case the recording had already ended.
        if (ms < static_cast<double>(player->PlayedMs())) {
            player.reset();
            player = Player::Open(bytes, base, result);
            playing = true;
        }
        // Stops at the last frame that ends by the target: at 4990 ms with a 16 ms frame next, a
        // seek to 5000 stays at 4990.
        while (playing && static_cast<double>(player->PlayedMs() + player->NextFrameMs()) <= ms) {
            if (!player->StepFrame()) {
                finished();
            }
        }
        // What is on screen belongs to the time before the jump, so the next draw must not build
        // on it.
        damage.Forget();
    };
    // A drag on the bar seeks once a loop turn, to where it is then.
    std::optional<double> seekTo;
    bool dragging = false;
    render::WindowEvents events;
    events.quit = [&closed] { closed = true; };
    events.touch = [&](int id, render::TouchPhase phase, float x, float y) {
        if (id != 0) {
            return;
        }
        // Decided at the start of the touch alone: a drag begun on the bar goes on when the finger
        // slides off it, and one begun elsewhere never seeks.
        if (phase == render::TouchPhase::Begin) {
            dragging = SeekBar::Hits(x, y);
        }
        if (dragging) {
            seekTo = SeekBar::TimeAt(x, static_cast<double>(player->TotalMs()));
        }
        if (phase == render::TouchPhase::End) {
            dragging = false;
        }
    };
    events.nav = [&](ui::NavKey key) {
        const auto at = static_cast<double>(player->PlayedMs());
        switch (key) {
            case ui::NavKey::Accept:
            case ui::NavKey::Menu:
                paused = !paused;
                break;
            case ui::NavKey::Right:
                // Has an effect only while paused; the loop clears it after one frame.
                step = paused;
                break;
            case ui::NavKey::Up:
                speed = std::min(8.0, speed * 2);
                break;
            case ui::NavKey::Down:
                speed = std::max(0.5, speed / 2);
                break;
            case ui::NavKey::Next:
                seek(at + 5000);
                break;
            case ui::NavKey::Left:
                seek(std::max(0.0, at - 5000));
                break;
            case ui::NavKey::Cancel:
                closed = true;
                break;
            default:
                return;
        }
        say();
    };
    say();
    double owedMs = 0;
    std::int64_t lastUs = clock.NowMicroseconds();
    std::optional<SeekBar::State> shown;
    engine::host::RunMainLoop([&]() -> bool {
        if (!window->PumpEvents(events) || closed) {
            return false;
        }
        if (seekTo) {
            seek(*seekTo);
            seekTo.reset();
            // Time owed from before the jump would otherwise play on at once past the chosen
            // place.
            owedMs = 0;
            say();
        }
        const std::int64_t now = clock.NowMicroseconds();
        // At speed 2, 16 ms of real time owe 32 ms of the recording, which is two frames of 16 ms
        // in this turn.
        if (!paused) {
            // A long stall (the window dragged) does not make the replay race to catch up.
            owedMs = std::min(owedMs + static_cast<double>(now - lastUs) * 1e-3 * speed, 1000.0);
        }
        // Moved on while paused as well, so that the length of a pause is not owed on resuming.
        lastUs = now;
        while (playing &&
               (step || (!paused && owedMs >= static_cast<double>(player->NextFrameMs())))) {
            owedMs -= static_cast<double>(player->NextFrameMs());
            step = false;
            if (!player->StepFrame()) {
                finished();
            }
        }
        if (window->TakeRedrawRequest()) {
            // Both memories go together: the renderer's, so the whole tree is drawn, and the
            // bar's, so it is drawn over it again.
            damage.Forget();
            shown.reset();
        }
        render::Canvas& canvas = window->BeginFrame();
        if (!window->KeepsFrames()) {
            damage.Forget();
            shown.reset();
        }
        std::vector<render::PixelRect> changed =
            damage.Draw(canvas, player->shell().root(), render::GameWindow::kBackground);
        // The bar is opaque and drawn over the frame: again where the game drew under it, and
        // whenever what it shows moved on.
        SeekBar::State bar;
        bar.positionMs = static_cast<double>(player->PlayedMs());
        bar.totalMs = static_cast<double>(player->TotalMs());
        bar.speed = speed;
        bar.paused = paused;
        bar.ended = !playing;
        const render::PixelRect place = SeekBar::Place(canvas);
        // Needs the rectangles the game has just redrawn, so it must follow damage.Draw.
        const bool under =
            std::any_of(changed.begin(), changed.end(),
                        [&place](const render::PixelRect& r) { return r.Intersects(place); });
        if (under || !shown || !SeekBar::SameLook(*shown, bar, canvas.ViewScale())) {
            SeekBar::Draw(canvas, bar);
            changed.push_back(place);
            shown = bar;
        }
        window->Present(changed);
        // Waits briefly while frames keep falling due, longer when paused or at the end, where
        // only an event changes the picture.
        window->WaitForEvents(playing && !paused ? 1 : 16);
        return true;
    });
    return player->Result().ExitCode();
}

}  // namespace replay
