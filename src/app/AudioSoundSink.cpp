/*
 * Plays one-shot clips by name: the name is resolved to a file, loaded through the current audio
 * back-end and cached under the name as given.
 */
#include "app/AudioSoundSink.h"

#include <filesystem>

#include "foundation/AssetFiles.h"

std::string AudioSoundSink::Resolve(const std::string& clip) {
    std::error_code ec;
    // The empty root tries the name as it stands, so an existing path wins; "Sound/coin" is then
    // looked for under both folders, bare first and then with ".wav".
    for (const std::string& root :
         {std::string(), AssetFiles::GeneratedRoot() + "/", AssetFiles::Root() + "/"}) {
        for (const char* extension : {"", ".wav"}) {
            const std::string path = root + clip + extension;
            if (std::filesystem::is_regular_file(path, ec)) {
                return path;
            }
        }
    }
    return clip;
}

void AudioSoundSink::PlayOneShot(const std::string& clip, float volume) {
    engine::AudioBackend& backend = engine::Audio::Backend();
    if (&backend != backend_) {
        backend_ = &backend;
        clips_.clear();
    }
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        // A failed load is kept too, so a missing file is reported once, not on every play.
        it = clips_.emplace(clip, backend.LoadClip(Resolve(clip))).first;
    }
    if (it->second) {
        backend.PlayOneShot(it->second, volume);
    }
}
