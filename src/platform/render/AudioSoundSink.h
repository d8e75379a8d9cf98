#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/ui/SoundSink.h"

namespace render {

// The toolkit's one-shot interface sounds played through the engine's audio back-end. Clips are
// loaded on first use and kept; a package sound URL or a resource path ("Sound/coin", found by
// engine::Resources) both work.
class AudioSoundSink final : public ui::ISoundSink {
  public:
    void PlayOneShot(const std::string& clip, float volume) override;
    void PlayClip(const engine::AudioClipPtr& clip, float volume) override;
    void StopAll() override {}
    // Finds clips given by a sound's name (no folder, no package URL), e.g. from the sound table.
    void SetNameResolver(std::function<engine::AudioClipPtr(const std::string&)> resolver) {
        resolver_ = std::move(resolver);
    }

  private:
    std::map<std::string, engine::AudioClipPtr> clips_;
    std::function<engine::AudioClipPtr(const std::string&)> resolver_;
};

}  // namespace render
