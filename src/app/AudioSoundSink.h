#pragma once

#include <string>
#include <unordered_map>

#include "platform/engine/Audio.h"
#include "platform/ui/SoundSink.h"

// The toolkit's one-shot sound output on the engine's audio back-end. Clips are loaded once per
// path and kept. Install with ui::GRoot::inst().SetSoundSink(std::make_shared<AudioSoundSink>()).
class AudioSoundSink : public ui::ISoundSink {
  public:
    // `clip` is a file path, or a resource path below the generated or the source assets folder
    // ("Sound/coin"), with or without its ".wav".
    void PlayOneShot(const std::string& clip, float volume) override;
    // One-shots run to their end on the back-end's shared voices; there is nothing to stop.
    void StopAll() override {}

    static std::string Resolve(const std::string& clip);

  private:
    // Clips are cached with the back-end that loaded them, so a new back-end loads afresh.
    const engine::AudioBackend* backend_ = nullptr;
    std::unordered_map<std::string, engine::AudioClipPtr> clips_;
};
