/*
 * Checks that the switches and volumes of the player's settings reach two outputs: the one-shot
 * effects, read back from the null audio device's list, and the music source. Each test starts the
 * music and then calls MyData::Load, so the settings have to act on a source that already exists.
 * The state is process-wide, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include "app/ProcessState.h"
#include "app/SoundSwitches.h"
#include "economy/MyData.h"
#include "foundation/AccessPlay.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/SoundManager.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Resources.h"
#include "platform/render/AudioSoundSink.h"
#include "platform/ui/GRoot.h"

class WalletSoundSwitches : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        ui::GRoot::inst().SetSoundSink(std::make_shared<render::AudioSoundSink>());
        // Connects MyData to the audio side before a test calls Load or a setter, which the tests
        // expect to change what is heard.
        MyData::SetAudioSwitches(&SoundSwitches::Shared());
    }
    void TearDown() override { ResetProcessState(); }
};

TEST_F(WalletSoundSwitches, SwitchesReachTheOneShotOutputAndTheMusicSource) {
    engine::AudioSource* music = SoundManager::PlayMusic("背景");
    MyData::Load();
    EXPECT_TRUE(music->IsPlaying());

    // The field only holds the new value; the Set call after it applies it, so the two go in
    // pairs.
    MyData::_Sound = 0;
    MyData::SetSound();
    SoundManager::PlayClip("通用按钮", 1);
    EXPECT_TRUE(engine::Audio::Null()->OneShots().empty());
    MyData::_Music = 0;
    MyData::SetMusic();
    EXPECT_FALSE(music->IsPlaying());

    MyData::_Sound = 1;
    MyData::SetSound();
    MyData::_Music = 1;
    MyData::SetMusic();
    SoundManager::PlayClip("通用按钮", 1);
    // One entry after two PlayClip calls: the muted clip was dropped, not kept for later.
    EXPECT_EQ(engine::Audio::Null()->OneShots().size(), 1u);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(WalletSoundSwitches, StoredSwitchesOffApplyAtStart) {
    // Stored before Load, which reads the switches and must silence music already playing.
    engine::PlatformStore::SetInt("MyDataSound", 0);
    engine::PlatformStore::SetInt("MyDataMusic", 0);
    engine::AudioSource* music = SoundManager::PlayMusic("背景");
    MyData::Load();
    EXPECT_FALSE(SoundManager::EffectsEnabled());
    EXPECT_FALSE(music->IsPlaying());
}

// The volumes scale what plays and are kept under the switches: a switch off silences its sound
// whatever its volume, and on again it plays at the volume chosen.
TEST_F(WalletSoundSwitches, VolumesScaleTheMusicAndTheEffects) {
    engine::AudioSource* music = SoundManager::PlayMusic("背景");
    MyData::Load();
    access_play::MusicVolume(40);
    access_play::EffectsVolume(30);
    // Volumes are set in percent and played as a fraction: 40 becomes 0.4.
    EXPECT_FLOAT_EQ(music->Volume(), 0.4f);
    SoundManager::PlayClip("通用按钮", 1);
    ASSERT_EQ(engine::Audio::Null()->OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(engine::Audio::Null()->OneShots().back().volume, 0.3f);

    MyData::_Sound = 0;
    MyData::SetSound();
    SoundManager::PlayClip("通用按钮", 1);
    // Still the one entry from before the switch went off; a muted clip is not recorded at volume
    // 0.
    EXPECT_EQ(engine::Audio::Null()->OneShots().size(), 1u);
    MyData::_Sound = 1;
    MyData::SetSound();
    SoundManager::PlayClip("通用按钮", 1);
    EXPECT_FLOAT_EQ(engine::Audio::Null()->OneShots().back().volume, 0.3f);

    // The music started again (another track, or a new session) keeps its volume.
    EXPECT_FLOAT_EQ(SoundManager::PlayMusic("背景")->Volume(), 0.4f);
    // The prefs keep the whole percentages, not the fractions.
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::VolumeMusic), 40);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::VolumeSound), 30);
}
