#pragma once

#include <string>

#include "platform/engine/Audio.h"

namespace ui {

// Where the toolkit's one-shot interface sounds go. The audio back-end implements it; the null
// sink keeps headless runs silent.
class ISoundSink {
  public:
    virtual ~ISoundSink() = default;
    // clip is a resource path or a package sound item's URL; volume 0..1.
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
    // A clip someone has already decoded (the sound table's). A sink that only knows paths plays
    // it by its file; the audio sink plays the clip itself, so nothing is decoded twice.
    virtual void PlayClip(const engine::AudioClipPtr& clip, float volume) {
        if (clip) {
            PlayOneShot(clip->Path(), volume);
        }
    }
    // Stops every sound this sink started.
    virtual void StopAll() = 0;
};

class NullSoundSink final : public ISoundSink {
  public:
    void PlayOneShot(const std::string&, float) override {}
    void StopAll() override {}
};

}  // namespace ui
