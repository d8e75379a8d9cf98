/*
 * Tests SoundManager from its name table down to the audio output. Most tests run on the null back
 * end, which records one-shots, counts clip loads and moves time only when told to, so no sound
 * device is involved. PlayClip goes through the sound sink installed on GRoot, whose Update also
 * drives the delayed repeats, while music and the star sound use audio sources of their own. The
 * table, the caches and GRoot are shared by the process, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/LoadLocalTable.h"
#include "foundation/SoundManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/AudioSoundSink.h"
#include "platform/render/MixerAudio.h"
#include "platform/ui/GRoot.h"

namespace {

// Has to match the Name column of the sound table exactly, apart from the music row, which the
// first test adds by hand.
const char* const kEffects[] = {"通用按钮", "界面弹出",  "连错线", "连线星星声音", "星星收获",
                                "获得金币", "警报",      "刷新",   "炸弹",         "提示",
                                "终结",     "跳出LEVEL", "胜利",   "失败",         "失败倒计时"};

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SoundManager::Reset();
        engine::Audio::Reset();
        engine::Resources::ClearCache();
        ui::GRoot::ResetInstance();
        // Installed after the reset, so that the sink sits on the GRoot instance the test will
        // use.
        ui::GRoot::inst().SetSoundSink(std::make_shared<render::AudioSoundSink>());
    }
    void TearDown() override {
        SoundManager::Reset();
        // Removes the made-up table that one test installs, so that later loads do not read it.
        LoadLocalTable::SetTextProvider({});
        ui::GRoot::ResetInstance();
        engine::Resources::ClearCache();
        engine::Audio::Reset();
    }
    engine::NullAudioBackend& Null() { return *engine::Audio::Null(); }
};

}  // namespace

TEST_F(SoundManagerTest, EveryNameOfTheTableHasAClipOfASensibleLength) {
    std::set<std::string> names;
    for (const Sound* row : SoundManager::GetDatas()) {
        ASSERT_TRUE(row->Name.has_value());
        // A lookup by name finds the first matching row, so the clip of a second row with that
        // name could not be reached.
        EXPECT_TRUE(names.insert(*row->Name).second) << "duplicate " << *row->Name;
    }
    std::set<std::string> expected(std::begin(kEffects), std::end(kEffects));
    expected.insert("背景");
    EXPECT_EQ(names, expected);

    engine::LogCapture capture;
    for (const char* name : kEffects) {
        const engine::AudioClipPtr clip = SoundManager::GetClipData(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GE(clip->Length(), 0.05f) << name;
        EXPECT_LE(clip->Length(), 3.0f) << name;
    }
    // The music is left out of kEffects because it has to be long, at least 30 s, where an effect
    // may last 3 s at most.
    const engine::AudioClipPtr music = SoundManager::GetClipData("背景");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->Length(), 30.0f);
    EXPECT_EQ(capture.Count(engine::LogType::Error), 0);
}

TEST_F(SoundManagerTest, EveryClipDecodesOnTheMixerBackEnd) {
    std::unique_ptr<render::MixerAudio> mixer = render::MixerAudio::Open();
    ASSERT_NE(mixer, nullptr);
    engine::LogCapture capture;
    for (const Sound* row : SoundManager::GetDatas()) {
        // Goes straight to the mixer, past the null back end and the clip cached in the row. A
        // missing URL or unresolved path becomes an empty string, so the row is judged by what
        // LoadClip returns.
        const engine::AudioClipPtr clip = mixer->LoadClip(
            engine::Resources::Resolve("Sound/" + row->URL.value_or(""), {".wav"}).value_or(""));
        ASSERT_NE(clip, nullptr) << *row->Name;
        EXPECT_GT(clip->Length(), 0.f) << *row->Name;
    }
    EXPECT_EQ(capture.Count(engine::LogType::Error), 0);
}

TEST_F(SoundManagerTest, PlayClipWithEffectsOffLoadsAndCachesButPlaysNothing) {
    SoundManager::SetEffectsEnabled(false);
    EXPECT_FALSE(ui::GRoot::inst().soundEnabled());
    SoundManager::PlayClip("获得金币", 1);
    EXPECT_TRUE(Null().OneShots().empty());
    Sound* coin = nullptr;
    // Reads the row's own field, because asking GetClipData for the clip would load it and prove
    // nothing about PlayClip.
    for (Sound* row : SoundManager::GetDatas()) {
        if (row->Name == "获得金币") {
            coin = row;
        }
    }
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->_Clip, nullptr);
    const engine::AudioClipPtr cached = coin->_Clip;

    SoundManager::SetEffectsEnabled(true);
    SoundManager::PlayClip("获得金币", 1);
    // A count of 0 plays at once just as 1 does, hence two one-shots.
    SoundManager::PlayClip("获得金币", 0);
    ASSERT_EQ(Null().OneShots().size(), 2u);
    EXPECT_EQ(Null().OneShots()[0].path, cached->Path());
    // The same pointer as before: switching effects back on must not load the clip anew.
    EXPECT_EQ(coin->_Clip, cached);
}

TEST_F(SoundManagerTest, EachClipIsDecodedOnceAndThatClipIsWhatPlays) {
    // The table's clip goes to the one-shot output as it is; the output must not decode the
    // file again from its path, now or on later plays.
    SoundManager::PlayClip("通用按钮", 1);
    SoundManager::PlayClip("通用按钮", 1);
    SoundManager::PlayClip("获得金币", 1);
    // Three plays of two different names make two loads.
    EXPECT_EQ(Null().ClipLoads(), 2);
    ASSERT_EQ(Null().OneShots().size(), 3u);
    EXPECT_EQ(Null().OneShots()[0].path, SoundManager::GetClipData("通用按钮")->Path());
    EXPECT_EQ(Null().ClipLoads(), 2);
}

TEST_F(SoundManagerTest, UnknownNamesAndMissingFilesPlayNothing) {
    SoundManager::PlayClip("没有这个声音", 1);
    EXPECT_EQ(SoundManager::GetClipData("没有这个声音"), nullptr);

    LoadLocalTable::SetTextProvider([](const std::string&) -> std::optional<std::string> {
        // The provider ignores the requested name and gives this text for any table. The first
        // line holds titles, the second the member names, and the rows follow.
        return "t\nID\tName\tURL\n1\t按钮\tcoin\n2\t按钮\tbutton\n3\t丢失\tno_such_file\n";
    });
    // Drops the manager that has already loaded the real table, so that the next lookup reads the
    // text above.
    SoundManager::ResetInstance();
    // Two rows with the same name: the first in table order is used.
    ASSERT_NE(SoundManager::GetClipData("按钮"), nullptr);
    EXPECT_NE(SoundManager::GetClipData("按钮")->Path().find("coin"), std::string::npos);
    engine::LogCapture capture;
    SoundManager::PlayClip("丢失", 1);
    EXPECT_TRUE(Null().OneShots().empty());
}

TEST_F(SoundManagerTest, RepeatCountSchedulesDelayedPlaysAndNothingAtOnce) {
    ui::GRoot& root = ui::GRoot::inst();
    const float length = SoundManager::GetClipData("警报")->Length();
    // A count of 2 gives one play, due two clip lengths later. With a clip of 1 s there would be
    // nothing at 1.98 s and one play by 2.02 s.
    SoundManager::PlayClip("警报", 2);
    EXPECT_TRUE(Null().OneShots().empty());
    root.Update(2 * length - 0.02f);
    EXPECT_TRUE(Null().OneShots().empty());
    root.Update(0.04f);
    EXPECT_EQ(Null().OneShots().size(), 1u);
    // Running on for another 10 s shows that the timer fires once and does not repeat.
    root.Update(10.f);
    EXPECT_EQ(Null().OneShots().size(), 1u);

    // A count of 3 gives two plays, both three lengths later; the switch counts when they are due.
    Null().ClearOneShots();
    SoundManager::PlayClip("警报", 3);
    root.Update(3 * length - 0.02f);
    EXPECT_TRUE(Null().OneShots().empty());
    // Switched off between scheduling and the due time, so the plays are dropped at the moment
    // they would sound.
    SoundManager::SetEffectsEnabled(false);
    root.Update(0.04f);
    EXPECT_TRUE(Null().OneShots().empty());

    SoundManager::SetEffectsEnabled(true);
    SoundManager::PlayClip("警报", 3);
    root.Update(3 * length + 0.02f);
    // Exactly two, not four: the plays dropped while effects were off are not made up for later.
    EXPECT_EQ(Null().OneShots().size(), 2u);
}

TEST_F(SoundManagerTest, MusicSwitchEnablesTheLoopingSource) {
    SoundManager::SetMusicEnabled(false);
    // With music off the source is still created, given its clip and set to loop; it is merely
    // disabled. That is why switching music on below needs no second PlayMusic.
    engine::AudioSource* music = SoundManager::PlayMusic("背景");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Loop());
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_FALSE(music->Enabled());
    EXPECT_FALSE(music->IsPlaying());

    SoundManager::SetMusicEnabled(true);
    EXPECT_TRUE(music->IsPlaying());
    Null().Advance(100.f);
    EXPECT_TRUE(music->IsPlaying());
    SoundManager::SetMusicEnabled(false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(SoundManager::MusicSource(), music);
}

TEST_F(SoundManagerTest, StarCollectSourceIsCreatedOnceWithItsClip) {
    engine::AudioSource* star = SoundManager::PlayStarCollent("星星收获");
    ASSERT_NE(star, nullptr);
    ASSERT_NE(star->Clip(), nullptr);
    EXPECT_EQ(star->Clip(), SoundManager::GetClipData("星星收获"));
    EXPECT_EQ(SoundManager::PlayStarCollent("星星收获"), star);
    // The test starts the source itself, as PlayStarCollent is used here for the source it
    // returns.
    star->Play();
    EXPECT_TRUE(star->IsPlaying());
    // Just past the clip's end the source has stopped, so unlike the music it does not loop.
    Null().Advance(star->Clip()->Length() + 0.01f);
    EXPECT_FALSE(star->IsPlaying());
}
