#include "foundation/SoundManager.h"

#include "foundation/AssetFiles.h"
#include "platform/engine/Log.h"

namespace {

struct SoundState {
    bool effectsEnabled = true;
    bool musicEnabled = true;
    bool warnedNoDelay = false;
    SoundManager::DelayedCall delayedCall;
    std::unique_ptr<engine::AudioSource> starCollent;
    std::unique_ptr<engine::AudioSource> music;
};

SoundState& State() {
    // The audio back-end is created first so that it outlives the sources kept here.
    engine::Audio::Backend();
    static SoundState state;
    return state;
}

}  // namespace

TableRowType SoundManager::GetTableType() const {
    return {"Sound", &Sound::Members(), [] { return std::make_unique<Sound>(); }};
}

std::string SoundManager::ClipPath(const std::string& resource) {
    return AssetFiles::GeneratedRoot() + "/" + resource + ".wav";
}

engine::AudioClipPtr SoundManager::GetClipData(const std::string& name) {
    for (Sound* row : GetDatas()) {
        if (!row->Name || *row->Name != name) {
            continue;
        }
        if (!row->_Clip && row->URL) {
            row->_Clip = engine::Audio::Backend().LoadClip(ClipPath("Sound/" + *row->URL));
        }
        return row->_Clip;
    }
    return nullptr;
}

void SoundManager::PlayNow(const engine::AudioClipPtr& clip) {
    if (!clip || !State().effectsEnabled) {
        return;
    }
    engine::Audio::Backend().PlayOneShot(clip, 1.f);
}

void SoundManager::Play(float time, const engine::AudioClipPtr& clip) {
    SoundState& state = State();
    if (!state.delayedCall) {
        if (!state.warnedNoDelay) {
            state.warnedNoDelay = true;
            engine::Log::Warning(
                "SoundManager has no delayed call installed; delayed sounds play at once");
        }
        PlayNow(clip);
        return;
    }
    // The switch is looked at when the sound is due, not when it was asked for.
    state.delayedCall(time, [clip] { PlayNow(clip); });
}

void SoundManager::PlayClip(const std::string& name, int Num) {
    const engine::AudioClipPtr clip = GetClipData(name);
    if (!clip) {
        return;
    }
    if (Num < 2) {
        PlayNow(clip);
        return;
    }
    for (int i = 1; i < Num; ++i) {
        Play(static_cast<float>(Num) * clip->Length(), clip);
    }
}

engine::AudioSource* SoundManager::PlayStarCollent(const std::string& name) {
    SoundState& state = State();
    if (!state.starCollent) {
        state.starCollent = engine::Audio::Backend().CreateSource();
        state.starCollent->Clip(GetClipData(name));
    }
    return state.starCollent.get();
}

engine::AudioSource* SoundManager::PlayMusic(const std::string& name) {
    SoundState& state = State();
    if (!state.music) {
        state.music = engine::Audio::Backend().CreateSource();
    }
    state.music->Stop();
    state.music->Clip(GetClipData(name));
    state.music->Loop(true);
    state.music->PlayOnEnable(true);
    state.music->Enabled(state.musicEnabled);
    state.music->Play();
    return state.music.get();
}

engine::AudioSource* SoundManager::MusicSource() {
    return State().music.get();
}

void SoundManager::SetEffectsEnabled(bool enabled) {
    State().effectsEnabled = enabled;
}

bool SoundManager::EffectsEnabled() {
    return State().effectsEnabled;
}

void SoundManager::SetMusicEnabled(bool enabled) {
    SoundState& state = State();
    state.musicEnabled = enabled;
    if (state.music) {
        state.music->Enabled(enabled);
    }
}

bool SoundManager::MusicEnabled() {
    return State().musicEnabled;
}

void SoundManager::SetDelayedCall(DelayedCall delayedCall) {
    State().delayedCall = std::move(delayedCall);
}

void SoundManager::Reset() {
    SoundState& state = State();
    state.starCollent.reset();
    state.music.reset();
    state.effectsEnabled = true;
    state.musicEnabled = true;
    state.warnedNoDelay = false;
    state.delayedCall = {};
    ResetInstance();
}
