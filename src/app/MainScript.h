#pragma once

#include "platform/engine/Component.h"

namespace engine {
class AudioSource;
}
namespace ui {
class GComponent;
class GRoot;
}  // namespace ui

// The entry component of the start scene. Once the bridge has measured the screen it builds the
// game: the background music, then the wallet (whose sound switches then apply to that music),
// the tile themes, the interface scale and screen offset, the splash, and after the splash's
// animation the main window. Every frame afterwards it forwards the frame time to the main window
// while that exists.
class MainScript : public engine::Component {
  public:
    static constexpr int kFrameRate = 50;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The start-up proper; run once, by the bridge's InitScreen.
    void Init();
    void PlayBg();

    static MainScript* inst() { return inst_; }
    // The source playing the background music.
    engine::AudioSource* _Source = nullptr;
    // The splash, filling the root with its middle at the screen offset; none (with an error
    // logged) when the package lacks it.
    static ui::GComponent* BuildSplash(ui::GRoot& root);
    // The splash while it shows.
    ui::GComponent* splash() const { return splash_; }

  private:
    void ShowMain();

    static inline MainScript* inst_ = nullptr;
    ui::GComponent* splash_ = nullptr;
};
