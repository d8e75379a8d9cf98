#include "platform/render/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/SoundLibraryLog.h"

namespace render {

namespace {
bool OpenMixer();
}  // namespace

// Shared by the back-end and its sources and clips, so that a source or clip released after the
// back-end does not touch a closed mixer.
struct MixerAudio::Device {
    // The mixer was opened and the back-end is alive.
    bool open = false;
    // The device is closed while nothing sounds, so that its thread does not wake tens of times
    // a second to mix silence; the next sound opens it again with the same format.
    bool suspended = false;
    bool failed = false;  // it could not be opened (logged once)
    bool everOpened = false;
    float silentFor = 0;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    int bytesPerFrame = 0;
    // Whether the mixer plays now: calls into its channels are only valid then.
    bool Live() const { return open && !suspended; }
    // Opens the device again if it was suspended; false when it cannot play.
    bool Resume() {
        if (!open || held) {
            return false;
        }
        silentFor = 0;
        if (!suspended) {
            return true;
        }
        if (failed) {
            return false;
        }
        if (!everOpened) {
            // The first sound finds the device: looking for one that does not answer takes a
            // while, and the first frame does not wait for it.
            if (!OpenMixer()) {
                failed = true;
                engine::Log::Error(std::string("Audio: cannot open the mixer: ") + Mix_GetError());
                return false;
            }
            everOpened = true;
            Mix_QuerySpec(&frequency, &format, &channels);
            bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        } else if (Mix_OpenAudio(frequency, format, channels, kBufferFrames) != 0) {
            failed = true;
            engine::Log::Error(std::string("Audio: cannot open the sound device again: ") +
                               Mix_GetError());
            return false;
        }
        Mix_AllocateChannels(kChannels);
        Mix_ReserveChannels(kSourceChannels);
        suspended = false;
        return true;
    }
    // Held: the device is not to be opened yet (see MixerAudio::Hold), and what waits for it.
    bool held = false;
    std::vector<std::weak_ptr<engine::AudioClip>> heldClips;
    std::vector<engine::AudioSource*> heldSources;
    std::vector<std::pair<engine::AudioClipPtr, float>> heldOneShots;
    std::array<bool, kSourceChannels> channelUsed{};
    // The source whose streamed clip SDL_mixer's one music stream plays, if any.
    const void* musicOwner = nullptr;
};

namespace {

// The playing time of a chunk, whose samples are already converted to the device's format.
float ChunkSeconds(const Mix_Chunk* chunk, const MixerAudio::Device& device) {
    const double seconds =
        device.bytesPerFrame > 0 && device.frequency > 0
            ? static_cast<double>(chunk->alen) / device.bytesPerFrame / device.frequency
            : 0.0;
    return static_cast<float>(seconds);
}

// A clip is decoded whole into the device's format, or, when long (the music), streamed from its
// file as it plays: a minute of music is some ten megabytes decoded.
class MixerClip : public engine::AudioClip {
  public:
    MixerClip(std::string path, float length, Mix_Chunk* chunk,
              std::shared_ptr<MixerAudio::Device> device)
        : AudioClip(std::move(path), length), chunk_(chunk), device_(std::move(device)) {}
    MixerClip(std::string path, float length, Mix_Music* music,
              std::shared_ptr<MixerAudio::Device> device)
        : AudioClip(std::move(path), length), music_(music), device_(std::move(device)) {}
    ~MixerClip() override {
        if (!device_->open) {
            return;
        }
        if (chunk_ != nullptr) {
            // A chunk must not be freed while a channel plays it.
            for (int c = 0; device_->Live() && c < MixerAudio::kChannels; ++c) {
                if (Mix_GetChunk(c) == chunk_ && Mix_Playing(c) != 0) {
                    Mix_HaltChannel(c);
                }
            }
            Mix_FreeChunk(chunk_);
        }
        if (music_ != nullptr) {
            // Stops the stream first when it plays this clip.
            Mix_FreeMusic(music_);
        }
    }
    // A clip loaded while the device was held: its samples are read by Decode.
    MixerClip(std::string path, float length, std::shared_ptr<MixerAudio::Device> device)
        : AudioClip(std::move(path), length), device_(std::move(device)), pending_(true) {}
    // Reads the samples of a clip loaded while the device was held (the device open); a file
    // that cannot be read logs why and stays silent.
    void Decode() {
        if (!pending_ || !device_->Live()) {
            return;
        }
        pending_ = false;
        if (Streamed(Path())) {
            music_ = Mix_LoadMUS(Path().c_str());
        } else {
            chunk_ = Mix_LoadWAV(Path().c_str());
        }
        if (chunk_ == nullptr && music_ == nullptr) {
            engine::Log::Error("Audio: cannot load clip " + Path() + ": " + Mix_GetError());
        } else if (music_ != nullptr) {
            SetLength(static_cast<float>(std::max(0.0, Mix_MusicDuration(music_))));
        } else {
            SetLength(ChunkSeconds(chunk_, *device_));
        }
    }
    static bool Streamed(const std::string& path) {
        std::error_code ec;
        const auto fileBytes = std::filesystem::file_size(path, ec);
        return !ec && fileBytes > MixerAudio::kStreamBytes;
    }
    Mix_Chunk* Chunk() const { return chunk_; }
    Mix_Music* Music() const { return music_; }

  private:
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    std::shared_ptr<MixerAudio::Device> device_;
    bool pending_ = false;
};

class MixerSource : public engine::AudioSource {
  public:
    MixerSource(std::shared_ptr<MixerAudio::Device> device, int channel)
        : device_(std::move(device)), channel_(channel) {}
    ~MixerSource() override {
        Unhold();
        if (device_->Live() && channel_ >= 0) {
            Mix_HaltChannel(channel_);
        }
        if (device_->open && channel_ >= 0) {
            device_->channelUsed[static_cast<size_t>(channel_)] = false;
        }
        ReleaseStream();
    }

    bool IsPlaying() const override {
        if (!device_->Live()) {
            return false;
        }
        if (OwnsStream()) {
            return Mix_PlayingMusic() != 0;
        }
        return channel_ >= 0 && playing_ != nullptr && Mix_Playing(channel_) != 0 &&
               Mix_GetChunk(channel_) == playing_;
    }

    // The device held back, this source wanted to play: it starts now.
    void StartHeld() { StartVoice(); }

  protected:
    void StartVoice() override {
        auto* clip = dynamic_cast<MixerClip*>(Clip().get());
        if (channel_ >= 0 && clip != nullptr && device_->held) {
            Unhold();
            device_->heldSources.push_back(this);
            return;
        }
        if (channel_ < 0 || clip == nullptr || !device_->Resume()) {
            return;
        }
        if (clip->Chunk() == nullptr && clip->Music() == nullptr) {
            return;  // its samples could not be read (logged then)
        }
        StopVoice();
        held_ = Clip();
        if (clip->Music() != nullptr) {
            // One stream plays at a time: the newest source takes it over.
            device_->musicOwner = this;
            if (Mix_PlayMusic(clip->Music(), Loop() ? -1 : 1) < 0) {
                engine::Log::Error(std::string("Audio: cannot play ") + clip->Path() + ": " +
                                   Mix_GetError());
            }
        } else {
            playing_ = clip->Chunk();
            if (Mix_PlayChannel(channel_, playing_, Loop() ? -1 : 0) < 0) {
                engine::Log::Error(std::string("Audio: cannot play ") + clip->Path() + ": " +
                                   Mix_GetError());
            }
        }
        ApplyVolume();
    }
    void StopVoice() override {
        Unhold();
        if (device_->Live() && channel_ >= 0) {
            Mix_HaltChannel(channel_);
        }
        ReleaseStream();
        playing_ = nullptr;
        held_.reset();
    }
    void ApplyVolume() override {
        const int volume = static_cast<int>(std::lround(Volume() * MIX_MAX_VOLUME));
        if (device_->Live() && channel_ >= 0) {
            Mix_Volume(channel_, volume);
        }
        if (device_->Live() && OwnsStream()) {
            Mix_VolumeMusic(volume);
        }
    }

  private:
    void Unhold() {
        auto& held = device_->heldSources;
        held.erase(std::remove(held.begin(), held.end(), this), held.end());
    }
    bool OwnsStream() const { return device_->musicOwner == this; }
    void ReleaseStream() {
        if (OwnsStream()) {
            if (device_->Live()) {
                Mix_HaltMusic();
            }
            device_->musicOwner = nullptr;
        }
    }

    std::shared_ptr<MixerAudio::Device> device_;
    int channel_;
    // The clip is kept alive while its voice plays.
    engine::AudioClipPtr held_;
    Mix_Chunk* playing_ = nullptr;
};

// What ALSA said while the device was being looked for, as a tail for the one line that says
// how that went ("" when it said nothing).
std::string AlsaSaid() {
    int total = 0;
    const std::vector<std::string> messages = SoundLibraryLog::Take(total);
    if (messages.empty()) {
        return {};
    }
    return "; " + std::to_string(total) + (total == 1 ? " message" : " messages") +
           " from ALSA, the last: " + messages.back();
}

bool OpenMixer() {
    SoundLibraryLog::Route();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2,
                          MixerAudio::kBufferFrames) == 0) {
            SoundLibraryLog::Flush();
            return true;
        }
        engine::Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() +
                             "); using the dummy driver" + AlsaSaid());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        engine::Log::Warning(std::string("Audio: no audio driver (") + SDL_GetError() +
                             "); using the dummy driver" + AlsaSaid());
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, MixerAudio::kBufferFrames) !=
        0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

MixerAudio::MixerAudio() : device_(std::make_shared<Device>()) {}

std::unique_ptr<MixerAudio> MixerAudio::Open() {
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    Device& d = *audio->device_;
    d.open = true;
    d.suspended = true;
    return audio;
}

MixerAudio::~MixerAudio() {
    if (device_->open) {
        if (device_->Live()) {
            Mix_HaltChannel(-1);
            Mix_CloseAudio();
        }
        device_->open = false;
        if (device_->everOpened) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
}

void MixerAudio::Advance(float seconds) {
    Device& d = *device_;
    if (!d.Live()) {
        return;
    }
    if (Mix_Playing(-1) != 0 || Mix_PlayingMusic() != 0) {
        d.silentFor = 0;
        return;
    }
    d.silentFor += seconds;
    if (d.silentFor >= kSuspendAfterSeconds) {
        // Clips stay loaded in the device's format; the next sound opens it with that format.
        Mix_CloseAudio();
        d.suspended = true;
    }
}

bool MixerAudio::Suspended() const {
    return device_->suspended;
}

void MixerAudio::Hold() {
    device_->held = true;
}

void MixerAudio::Release() {
    Device& d = *device_;
    if (!d.held) {
        return;
    }
    d.held = false;
    const auto clips = std::exchange(d.heldClips, {});
    const auto sources = std::exchange(d.heldSources, {});
    const auto shots = std::exchange(d.heldOneShots, {});
    const bool waited =
        std::any_of(clips.begin(), clips.end(), [](const auto& c) { return !c.expired(); }) ||
        !sources.empty() || !shots.empty();
    if (!waited || !d.Resume()) {
        return;
    }
    for (const auto& weak : clips) {
        if (const auto clip = weak.lock()) {
            static_cast<MixerClip&>(*clip).Decode();
        }
    }
    for (engine::AudioSource* s : sources) {
        static_cast<MixerSource*>(s)->StartHeld();
    }
    for (const auto& [clip, volume] : shots) {
        PlayOneShot(clip, volume);
    }
}

engine::AudioClipPtr MixerAudio::LoadClip(const std::string& path) {
    if (device_->held) {
        // Read when the device opens: decoding converts to its format. What can be told now
        // (a missing file, a broken wave header) is refused now.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            engine::Log::Error("Audio: cannot load clip " + path + ": no such file");
            return nullptr;
        }
        const bool wave = std::filesystem::path(path).extension() == ".wav";
        const float length = wave ? engine::WaveFileLength(path) : 0.f;
        if (length < 0) {
            engine::Log::Error("Audio: cannot load clip " + path + ": not a readable wave file");
            return nullptr;
        }
        auto clip = std::make_shared<MixerClip>(path, length, device_);
        device_->heldClips.push_back(clip);
        return clip;
    }
    // Decoding converts to the open device's format.
    if (!device_->Resume()) {
        return nullptr;
    }
    if (MixerClip::Streamed(path)) {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (music == nullptr) {
            engine::Log::Error("Audio: cannot load clip " + path + ": " + Mix_GetError());
            return nullptr;
        }
        const double seconds = std::max(0.0, Mix_MusicDuration(music));
        return std::make_shared<MixerClip>(path, static_cast<float>(seconds), music, device_);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        engine::Log::Error("Audio: cannot load clip " + path + ": " + Mix_GetError());
        return nullptr;
    }
    return std::make_shared<MixerClip>(path, ChunkSeconds(chunk, *device_), chunk, device_);
}

void MixerAudio::PlayOneShot(const engine::AudioClipPtr& clip, float volume) {
    SoundLibraryLog::Flush();
    auto* c = dynamic_cast<MixerClip*>(clip.get());
    if (c != nullptr && device_->held) {
        auto& waiting = device_->heldOneShots;
        if (waiting.size() >= kHeldOneShots) {
            waiting.erase(waiting.begin());
        }
        waiting.emplace_back(clip, volume);
        return;
    }
    // A streamed clip plays only through a source.
    if (c == nullptr || c->Chunk() == nullptr || !device_->Resume()) {
        return;
    }
    const int channel = Mix_PlayChannel(-1, c->Chunk(), 0);
    if (channel < 0) {
        // Every shared voice is busy; a dropped effect is better than a cut one.
        return;
    }
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

// Hands out the lowest free reserved channel. With eight sources alive the ninth gets -1: it is
// still a valid object, but its StartVoice returns early, for streamed clips too.
std::unique_ptr<engine::AudioSource> MixerAudio::CreateSource() {
    int channel = -1;
    for (int c = 0; c < kSourceChannels; ++c) {
        if (!device_->channelUsed[static_cast<size_t>(c)]) {
            device_->channelUsed[static_cast<size_t>(c)] = true;
            channel = c;
            break;
        }
    }
    if (channel < 0) {
        engine::Log::Error("Audio: no free source channel; the source stays silent");
    }
    return std::make_unique<MixerSource>(device_, channel);
}

const char* MixerAudio::Name() const {
    return "SDL_mixer";
}

}  // namespace render
