#include "platform/render/AudioSoundSink.h"

#include "platform/engine/Resources.h"
#include "platform/ui/UIPackage.h"

namespace render {

void AudioSoundSink::PlayOneShot(const std::string& clip, float volume) {
    auto it = clips_.find(clip);
    if (it == clips_.end() && resolver_ && clip.rfind("ui://", 0) != 0 && !clip.empty() &&
        clip[0] != '/') {
        if (auto found = resolver_(clip)) {
            it = clips_.emplace(clip, std::move(found)).first;
        }
    }
    if (it == clips_.end()) {
        engine::AudioClipPtr loaded;
        if (clip.rfind("ui://", 0) == 0) {
            if (auto item = ui::UIPackage::GetItemByURL(clip)) {
                loaded = engine::Audio::Backend().LoadClip(item->file);
            }
        } else if (!clip.empty() && clip[0] == '/') {
            loaded = engine::Audio::Backend().LoadClip(clip);
        } else {
            // Shares the resource cache with the sound table, and refuses paths that leave it.
            loaded = engine::Resources::LoadAudioClip(clip);
        }
        // A missing clip is remembered as none, so it is reported once.
        it = clips_.emplace(clip, std::move(loaded)).first;
    }
    if (it->second) {
        engine::Audio::Backend().PlayOneShot(it->second, volume);
    }
}

void AudioSoundSink::PlayClip(const engine::AudioClipPtr& clip, float volume) {
    if (clip) {
        engine::Audio::Backend().PlayOneShot(clip, volume);
    }
}

}  // namespace render
