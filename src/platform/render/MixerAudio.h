#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/Audio.h"

namespace render {

// Audio through SDL_mixer. Sources get reserved channels of their own; one-shots share the rest.
// When no sound device can be opened the back-end falls back to SDL's dummy driver, so the game
// runs the same with or without a sound card. The device is opened by the first clip loaded or
// sound played, not at the start, and closed again while nothing sounds.
class MixerAudio : public engine::AudioBackend {
  public:
    // The back-end, its device not yet opened. When not even the dummy driver opens later, that
    // is logged once and every sound stays silent.
    static std::unique_ptr<MixerAudio> Open();
    ~MixerAudio() override;

    engine::AudioClipPtr LoadClip(const std::string& path) override;
    void PlayOneShot(const engine::AudioClipPtr& clip, float volume) override;
    std::unique_ptr<engine::AudioSource> CreateSource() override;
    const char* Name() const override;
    // Closes the device once nothing has sounded for kSuspendAfterSeconds of frame time.
    void Advance(float seconds) override;
    // Whether the device is closed for silence now.
    bool Suspended() const;
    // Until Release, the device is not looked for at all, so that the first frame does not wait
    // on one that does not answer: clips load without their samples (read when the device
    // opens), sources asked to play start then, and one-shots wait for it (the latest
    // kHeldOneShots of them). Release opens the device when anything waits for it.
    void Hold();
    void Release();
    static constexpr std::size_t kHeldOneShots = 16;

    // The SDL audio driver in use ("pulseaudio", "dummy", ...).

    static constexpr int kSourceChannels = 8;
    static constexpr int kChannels = 32;
    static constexpr int kBufferFrames = 1024;
    static constexpr float kSuspendAfterSeconds = 2;
    // Clips whose file is larger are streamed as they play (only by a source), not decoded whole.
    static constexpr std::uintmax_t kStreamBytes = 1u << 20;

    struct Device;

  private:
    MixerAudio();
    std::shared_ptr<Device> device_;
};

}  // namespace render
