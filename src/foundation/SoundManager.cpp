/*
 * Finds clips by name in the sound table and plays them by two routes. Short effects go through
 * the UI root as one-shots, at once or from its timers, while music and one separate effect source
 * are long-lived audio sources in a process-wide state. That state also holds the music switch and
 * both volumes, which are copied to a source when it is set up and again when they change, so
 * settings may be made before a source exists.
 */
#include "foundation/SoundManager.h"

#include <algorithm>

#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/GRoot.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, &SoundManager::Reset);

struct SoundState {
    bool musicEnabled = true;
    float musicVolume = 1;
    float effectsVolume = 1;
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
    return engine::Resources::Resolve(resource, {".wav", ".ogg", ".mp3"}).value_or("");
}

// The first row with the name decides, even if it yields no clip. Null means an unknown name, a
// row without a URL or a failed load.
engine::AudioClipPtr SoundManager::GetClipData(const std::string& name) {
    for (Sound* row : GetDatas()) {
        if (!row->Name || *row->Name != name) {
            continue;
        }
        // A load that gives nothing leaves _Clip empty, so the next request tries again.
        if (!row->_Clip && row->URL) {
            row->_Clip = engine::Resources::LoadAudioClip("Sound/" + *row->URL);
        }
        return row->_Clip;
    }
    return nullptr;
}

void SoundManager::PlayNow(const engine::AudioClipPtr& clip) {
    if (clip) {
        ui::GRoot::inst().PlayOneShotClip(clip);
    }
}

void SoundManager::Play(float time, const engine::AudioClipPtr& clip) {
    // The switch is looked at when the sound is due, not when it was asked for.
    // Unbound: a sound asked for by a window still plays after the window has closed.
    ui::GRoot::inst().timers().CallLaterUnbound(time, [clip] { PlayNow(clip); });
}

void SoundManager::PlayClip(const std::string& name, int Num) {
    const engine::AudioClipPtr clip = GetClipData(name);
    if (!clip) {
        return;
    }
    // One, zero and negative counts all play the clip once, without delay.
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
        // SetVolumes reaches only an existing source, so a new one takes the stored volume here.
        state.starCollent->Volume(state.effectsVolume);
    }
    return state.starCollent.get();
}

engine::AudioSource* SoundManager::PlayMusic(const std::string& name) {
    SoundState& state = State();
    if (!state.music) {
        state.music = engine::Audio::Backend().CreateSource();
    }
    // The same source serves each track, so the old one is stopped before its clip is replaced.
    state.music->Stop();
    state.music->Clip(GetClipData(name));
    state.music->Loop(true);
    state.music->Volume(state.musicVolume);
    state.music->PlayOnEnable(true);
    state.music->Enabled(state.musicEnabled);
    state.music->Play();
    return state.music.get();
}

// Null until the first PlayMusic, and again after Reset.
engine::AudioSource* SoundManager::MusicSource() {
    return State().music.get();
}

void SoundManager::SetEffectsEnabled(bool enabled) {
    ui::GRoot::inst().soundEnabled(enabled);
}

bool SoundManager::EffectsEnabled() {
    return ui::GRoot::inst().soundEnabled();
}

void SoundManager::SetMusicEnabled(bool enabled) {
    SoundState& state = State();
    state.musicEnabled = enabled;
    if (state.music) {
        state.music->Enabled(enabled);
    }
}

void SoundManager::SetVolumes(float music, float effects) {
    SoundState& state = State();
    // Out-of-range volumes are clamped: 1.4 is stored as 1 and -0.2 as 0.
    state.musicVolume = std::clamp(music, 0.0f, 1.0f);
    state.effectsVolume = std::clamp(effects, 0.0f, 1.0f);
    if (state.music) {
        state.music->Volume(state.musicVolume);
    }
    if (state.starCollent) {
        state.starCollent->Volume(state.effectsVolume);
    }
    ui::GRoot::inst().soundVolume(state.effectsVolume);
}

bool SoundManager::MusicEnabled() {
    return State().musicEnabled;
}

// Destroys both sources, so pointers obtained from PlayMusic, PlayStarCollent or MusicSource must
// not be used afterwards.
void SoundManager::Reset() {
    SoundState& state = State();
    state.starCollent.reset();
    state.music.reset();
    state.musicEnabled = true;
    state.musicVolume = 1;
    state.effectsVolume = 1;
    if (ui::GRoot::HasInstance()) {
        ui::GRoot::inst().soundEnabled(true);
        ui::GRoot::inst().soundVolume(1);
    }
    ResetInstance();
}
