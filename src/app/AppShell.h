#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Messages.h"
#include "platform/ui/NavKey.h"
#include "platform/ui/Types.h"

namespace native {
class DesktopHost;
class NativeSide;
}  // namespace native

namespace replay {
struct Record;
class Recorder;
}  // namespace replay

namespace ui {
class GRoot;
class GComponent;
}  // namespace ui

struct AppOptions {
    bool headless = false;
    // Shows the toolkit's showcase instead of the game.
    bool showcase = false;
    // Folder of the stored values; empty: a fresh temporary folder, removed when the shell ends
    // (headless runs start clean).
    std::string dataDir;
    // Folder of the player's own config.json; empty: the data folder.
    std::string configDir;
    std::string assets = PELMORA_SOURCE_ASSETS;
    // KEY=VALUE settings of the command line, over the configuration files.
    std::vector<std::string> config;
};

// The running program without its platform: the frame loop on its clock, the interface root at
// the design size, the interface sound output, the effects, and what is shown: the game (its
// start scene), or with the showcase option the toolkit's showcase. The window (or the automation
// interface) drives it frame by frame.
class AppShell {
  public:
    // A null clock gives a manual clock (headless runs); otherwise the loop runs on real time.
    AppShell(AppOptions options, engine::Clock* realClock);
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // Opens the stored values and builds the scene; later commands and frames need it.
    void Start();
    // Picks the data folder and opens its store, once; Start does it too. Set-up commands that
    // write stored values before the start open it this way, so that what they write is what
    // the game then reads.
    void OpenStore();
    bool started() const { return started_; }

    engine::FrameLoop& loop() { return *loop_; }
    engine::ManualClock* manualClock() { return manual_.get(); }
    ui::GRoot& root();
    ui::GComponent* showcase() const { return showcase_; }
    const AppOptions& options() const { return options_; }
    const std::string& dataDir() const { return dataDir_; }
    // The native side the bridge calls; its answers reach the scene at the start of each frame.
    native::NativeSide& nativeSide() { return *native_; }
    // What the desktop does for the native side; before Start. Headless runs keep a recording
    // one, so nothing leaves the process.
    void SetDesktopHost(std::unique_ptr<native::DesktopHost> host);
    native::DesktopHost& desktopHost() { return *host_; }
    // Sees (and may replace) the native side's answers before each frame delivers them.
    void SetAnswerRoute(engine::MessageQueue::Route route) { answerRoute_ = std::move(route); }

    // Advances the manual clock by ms in frames of stepMs, running a frame after each step.
    void Advance(std::int64_t ms, std::int64_t stepMs);

    // Hands an input to the game (a touch, a key, the focus, …) the way the window does, through
    // the session's recording when there is one. Returns whether a key was taken.
    bool Input(const replay::Record& input);
    // A finger down and up at once at a point of the screen.
    void Tap(int touchId, ui::Vec2 at);
    bool Nav(ui::NavKey key);
    // What records this session's inputs and frames (not owned); null for none.
    void SetRecorder(replay::Recorder* recorder) { recorder_ = recorder; }
    replay::Recorder* recorder() const { return recorder_; }

  private:
    void BuildShowcase();
    void LoadConfiguration();
    // native.network: what the desktop reports of the device's network.
    void ApplyNetworkSetting();

    AppOptions options_;
    std::unique_ptr<engine::ManualClock> manual_;
    std::unique_ptr<engine::FrameLoop> loop_;
    std::unique_ptr<native::DesktopHost> host_;
    std::unique_ptr<native::NativeSide> native_;
    engine::MessageQueue::Route answerRoute_;
    replay::Recorder* recorder_ = nullptr;
    ui::GComponent* showcase_ = nullptr;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    bool storeOpen_ = false;
    bool started_ = false;
    bool ownsReachability_ = false;
};
