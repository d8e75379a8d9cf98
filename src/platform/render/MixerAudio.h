#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Audio.h"

namespace render {

// Audio through SDL_mixer. Sources get reserved channels of their own; one-shots share the rest.
// When no sound device can be opened the back-end falls back to SDL's dummy driver, so the game
// runs the same with or without a sound card.
class MixerAudio : public engine::AudioBackend {
  public:
    // Returns none (and logs an error) only when not even the dummy driver opens.
    static std::unique_ptr<MixerAudio> Open();
    ~MixerAudio() override;

    engine::AudioClipPtr LoadClip(const std::string& path) override;
    void PlayOneShot(const engine::AudioClipPtr& clip, float volume) override;
    std::unique_ptr<engine::AudioSource> CreateSource() override;
    const char* Name() const override;

    // The SDL audio driver in use ("pulseaudio", "dummy", ...).
    const char* DriverName() const;

    static constexpr int kSourceChannels = 8;
    static constexpr int kChannels = 32;
    // Clips whose file is larger are streamed as they play (only by a source), not decoded whole.
    static constexpr std::uintmax_t kStreamBytes = 1u << 20;

    struct Device;

  private:
    MixerAudio();
    std::shared_ptr<Device> device_;
};

}  // namespace render
