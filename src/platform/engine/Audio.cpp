/*
 * Holds the play and enable rules shared by audio sources, a silent back-end that imitates
 * playback by counting time, and the slot for the back-end in use. AudioSource decides when a
 * voice starts or stops and leaves the doing to the virtual StartVoice, StopVoice and ApplyVolume.
 * The silent back-end's sources register in a shared list, and Advance moves them towards their
 * end. Clip lengths for it come from the headers of WAVE files. The slot fills itself with the
 * silent back-end when asked while empty.
 */
#include "platform/engine/Audio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace engine {
namespace {

const StaticReset kProcessReset(StaticReset::Stage::Audio, &Audio::Reset);

}  // namespace

void AudioSource::Volume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    ApplyVolume();
}

// Setting the same value again does nothing, so a voice that is playing is not restarted.
// Disabling leaves wanted_ alone, which is how looping music resumes when the source is enabled
// again.
void AudioSource::Enabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled_) {
        StopVoice();
    } else if ((wanted_ || playOnEnable_) && clip_) {
        StartVoice();
    }
}

void AudioSource::Play() {
    // A looping source keeps wanting to play, so that enabling it later starts the music.
    wanted_ = loop_;
    if (!clip_ || !enabled_) {
        return;
    }
    // Stopped first, so that Play on a source already playing starts the clip over.
    StopVoice();
    StartVoice();
}

void AudioSource::Stop() {
    // Cleared so that enabling the source later does not bring the loop back; playOnEnable_ still
    // can.
    wanted_ = false;
    StopVoice();
}

// The null back-end's voices: each counts down its clip's length while Advance is called.
struct NullAudioBackend::Voices {
    // The pointers do not own: each source adds itself when built and removes itself when
    // destroyed.
    std::vector<Source*> list;
};

// A voice without sound: a flag and the seconds left. It shares ownership of the list, so its
// destructor can still unregister after the back-end is gone.
class NullAudioBackend::Source : public AudioSource {
  public:
    Source(std::shared_ptr<Voices> voices, int& starts)
        : voices_(std::move(voices)), starts_(&starts) {
        voices_->list.push_back(this);
    }
    ~Source() override {
        auto& list = voices_->list;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    bool IsPlaying() const override { return playing_; }

    void Advance(float seconds) {
        // A looping source never runs out, so it plays until it is stopped.
        if (!playing_ || Loop()) {
            return;
        }
        // A 1.5 s clip has 0.5 s left after Advance(1) and ends on the next Advance(1).
        remaining_ -= seconds;
        if (remaining_ <= 0.f) {
            playing_ = false;
        }
    }
    // The counter lives in the back-end, so the pointer must be dropped before the back-end's
    // memory goes.
    void Orphan() { starts_ = nullptr; }

  protected:
    void StartVoice() override {
        playing_ = true;
        remaining_ = Clip() ? Clip()->Length() : 0.f;
        if (starts_ != nullptr) {
            ++*starts_;
        }
    }
    void StopVoice() override { playing_ = false; }
    void ApplyVolume() override {}

  private:
    std::shared_ptr<Voices> voices_;
    int* starts_;
    bool playing_ = false;
    float remaining_ = 0.f;
};

NullAudioBackend::NullAudioBackend() : voices_(std::make_shared<Voices>()) {}

NullAudioBackend::~NullAudioBackend() {
    // Sources may outlive the back-end; they must no longer count into it.
    for (Source* s : voices_->list) {
        s->Orphan();
    }
}

AudioClipPtr NullAudioBackend::LoadClip(const std::string& path) {
    // Counts attempts, including those for files that are not found.
    ++clipLoads_;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Audio: clip not found: " + path);
        return nullptr;
    }
    // A file whose length cannot be read gives -1, which becomes a clip of length 0 rather than a
    // failed load.
    return std::make_shared<AudioClip>(path, std::max(0.f, WaveFileLength(path)));
}

void NullAudioBackend::PlayOneShot(const AudioClipPtr& clip, float volume) {
    if (clip) {
        // A long headless run plays without end; the record keeps the latest plays only.
        if (oneShots_.size() >= kMaxOneShots) {
            // Dropping the older half at once keeps the costly shift of the vector rare, instead
            // of one for every play past the limit.
            oneShots_.erase(oneShots_.begin(),
                            oneShots_.begin() + static_cast<std::ptrdiff_t>(kMaxOneShots / 2));
        }
        oneShots_.push_back({clip->Path(), std::clamp(volume, 0.f, 1.f)});
    }
}

std::unique_ptr<AudioSource> NullAudioBackend::CreateSource() {
    return std::make_unique<Source>(voices_, sourceStarts_);
}

void NullAudioBackend::Advance(float seconds) {
    for (Source* s : voices_->list) {
        s->Advance(seconds);
    }
}

namespace {
std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

// Built byte by byte, so the result does not depend on the machine's byte order: 44 AC 00 00 in
// hex reads as 44100.
std::uint32_t ReadLE32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

// Never returns an empty slot: after SetBackend with a null pointer, the next call here installs
// the silent back-end.
AudioBackend& Audio::Backend() {
    auto& b = Current();
    if (!b) {
        b = std::make_unique<NullAudioBackend>();
    }
    return *b;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Current() = std::move(backend);
}

void Audio::Reset() {
    Current() = std::make_unique<NullAudioBackend>();
}

// Null when the back-end in use is of another kind, so callers must check before reading its
// records.
NullAudioBackend* Audio::Null() {
    return dynamic_cast<NullAudioBackend*>(&Backend());
}

// Seconds of sound are the data chunk's size over the byte rate: 352800 bytes at 176400 bytes a
// second give 2. Anything that cannot be read as such a file gives -1, and the walk gives up after
// 64 chunks.
float WaveFileLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return -1.f;
    }
    std::uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the size of the samples.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) {
            return -1.f;
        }
        const std::uint32_t size = ReadLE32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) {
                return -1.f;
            }
            byteRate = ReadLE32(fmt + 8);
            // Skips what follows the 16 bytes already read, plus the pad byte that RIFF puts after
            // a chunk of odd size. A format chunk of 18 bytes skips 2.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Either no format chunk came before the samples or it gave a rate of zero; the
            // division below needs a real one.
            if (byteRate == 0) {
                return -1.f;
            }
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
    return -1.f;
}

}  // namespace engine
