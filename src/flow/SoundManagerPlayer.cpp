/*
 * Hands the level logic's clip requests, unchanged, to the static SoundManager.
 */
#include "flow/SoundManagerPlayer.h"

#include "foundation/SoundManager.h"

void SoundManagerPlayer::PlayClip(const std::string& name, int num) {
    SoundManager::PlayClip(name, num);
}
