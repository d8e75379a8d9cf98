#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound loaded from a file. Clips are shared: the cache of the sound table, a source and a
// one-shot play may all hold the same clip.
class AudioClip {
  public:
    AudioClip(std::string path, float lengthSeconds)
        : path_(std::move(path)), length_(lengthSeconds) {}
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Path() const { return path_; }
    // The playing time of the clip in seconds.
    float Length() const { return length_; }

  protected:
    // For a back-end that reads a clip's samples after handing it out.
    void SetLength(float seconds) { length_ = seconds; }

  private:
    std::string path_;
    float length_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// A voice of its own: the background music (looped, switched by enabling) or the star-collection
// sound, whose owner asks whether it is still playing before playing it again.
class AudioSource {
  public:
    virtual ~AudioSource() = default;

    void Clip(AudioClipPtr clip) { clip_ = std::move(clip); }
    const AudioClipPtr& Clip() const { return clip_; }
    void Loop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    void Volume(float volume);
    float Volume() const { return volume_; }

    // A disabled source is silent and does not play; enabling a source that was playing (or that
    // plays on enable, like the music) starts it again from the beginning.
    void Enabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void PlayOnEnable(bool play) { playOnEnable_ = play; }

    void Play();
    void Stop();
    virtual bool IsPlaying() const = 0;

  protected:
    virtual void StartVoice() = 0;
    virtual void StopVoice() = 0;
    virtual void ApplyVolume() = 0;

  private:
    AudioClipPtr clip_;
    bool loop_ = false;
    bool enabled_ = true;
    bool playOnEnable_ = false;
    bool wanted_ = false;
    float volume_ = 1.f;
};

// The audio device. The game talks only to this interface; the SDL_mixer back-end plays through
// the sound card (or SDL's dummy driver) and the null back-end keeps a record for tests and for
// runs without audio.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Returns none and logs an error when the file is missing or cannot be decoded.
    virtual AudioClipPtr LoadClip(const std::string& path) = 0;
    // Plays the clip once on a free voice; volume 0 to 1.
    virtual void PlayOneShot(const AudioClipPtr& clip, float volume) = 0;
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;
    // Lets time pass for back-ends that do not run on their own (the null back-end).
    virtual void Advance(float /*seconds*/) {}
    virtual const char* Name() const = 0;
};

// Plays nothing but behaves like a device whose voices take the clips' lengths to finish once
// Advance is called; every one-shot play is recorded.
class NullAudioBackend : public AudioBackend {
  public:
    struct Play {
        std::string path;
        float volume;
    };

    NullAudioBackend();
    ~NullAudioBackend() override;
    AudioClipPtr LoadClip(const std::string& path) override;
    void PlayOneShot(const AudioClipPtr& clip, float volume) override;
    std::unique_ptr<AudioSource> CreateSource() override;
    void Advance(float seconds) override;
    const char* Name() const override { return "null"; }

    // The latest one-shot plays, oldest first; at most kMaxOneShots are kept.
    static constexpr std::size_t kMaxOneShots = 1024;
    const std::vector<Play>& OneShots() const { return oneShots_; }
    void ClearOneShots() { oneShots_.clear(); }
    // Number of times any source of this back-end started a voice.
    int SourceStarts() const { return sourceStarts_; }
    // Number of clips this back-end decoded (found or not).
    int ClipLoads() const { return clipLoads_; }

  private:
    class Source;
    struct Voices;
    std::vector<Play> oneShots_;
    std::shared_ptr<Voices> voices_;
    int sourceStarts_ = 0;
    int clipLoads_ = 0;
};

// The process-wide audio back-end; the null back-end until the platform installs a real one.
class Audio {
  public:
    static AudioBackend& Backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Back to a fresh null back-end (tests).
    static void Reset();
    // Present when the current back-end is the null one.
    static NullAudioBackend* Null();
};

// Reads the playing time of a RIFF/WAVE file from its header; negative when it is not one.
float WaveFileLength(const std::string& path);

}  // namespace engine
