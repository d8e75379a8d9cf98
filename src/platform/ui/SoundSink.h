#pragma once

#include <string>

namespace ui {

// Where the toolkit's one-shot interface sounds go. The audio back-end implements it; the null
// sink keeps headless runs silent.
class ISoundSink {
  public:
    virtual ~ISoundSink() = default;
    // clip is a resource path or a package sound item's URL; volume 0..1.
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
    // Stops every sound this sink started.
    virtual void StopAll() = 0;
};

class NullSoundSink final : public ISoundSink {
  public:
    void PlayOneShot(const std::string&, float) override {}
    void StopAll() override {}
};

}  // namespace ui
