#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/render/MixerAudio.h"
#include "support/TempDir.h"

namespace {

// Writes a mono 16-bit tone of the given length.
std::string WriteTone(const std::string& path, float seconds, int rate = 22050) {
    // Half a second at 22050 Hz gives 11025 frames; a fraction of a frame is cut off.
    const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The sign flips every 25 samples, so a period is 50 samples, which is 441 Hz at the
        // default rate.
        samples[i] = static_cast<std::int16_t>((i / 25) % 2 == 0 ? 3000 : -3000);
    }
    // WAV header fields are little-endian, so the bytes are put out lowest first, whatever the
    // order of the host.
    auto le32 = [](std::ofstream& o, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            o.put(static_cast<char>((v >> (8 * b)) & 0xff));
        }
    };
    auto le16 = [](std::ofstream& o, std::uint16_t v) {
        o.put(static_cast<char>(v & 0xff));
        o.put(static_cast<char>(v >> 8));
    };
    std::ofstream o(path, std::ios::binary);
    const std::uint32_t dataSize = frames * 2;
    o.write("RIFF", 4);
    // This size counts everything after the field itself: 36 more header bytes and the samples.
    // For 11025 frames that is 36 + 22050 = 22086.
    le32(o, 36 + dataSize);
    o.write("WAVEfmt ", 8);
    // The format chunk has 16 bytes: PCM, one channel, the rate, bytes per second, bytes per frame
    // and bits per sample. The values must agree with each other, as a clip's length is worked out
    // from them.
    le32(o, 16);
    le16(o, 1);
    le16(o, 1);
    le32(o, static_cast<std::uint32_t>(rate));
    le32(o, static_cast<std::uint32_t>(rate) * 2);
    le16(o, 2);
    le16(o, 16);
    o.write("data", 4);
    le32(o, dataSize);
    o.write(reinterpret_cast<const char*>(samples.data()), dataSize);
    // Leaving the function destroys the stream, which flushes and closes the file before the
    // caller loads it.
    return path;
}

}  // namespace

TEST(MixerAudio, PlaysClipsAndMusicOnTheDummyDriver) {
    const testsupport::TempDir dir("audio");
    const std::string tone = WriteTone(dir.File("tone.wav"), 0.5f);
    auto audio = render::MixerAudio::Open();
    ASSERT_NE(audio, nullptr);

    auto clip = audio->LoadClip(tone);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    audio->PlayOneShot(clip, 0.7f);

    auto music = audio->CreateSource();
    music->Clip(clip);
    music->Loop(true);
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    music->Enabled(false);
    EXPECT_FALSE(music->IsPlaying());
    // Enabling brings the looping music back.
    music->Enabled(true);
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    // After Stop there is nothing to bring back, so the same off and on that revived the loop
    // above must leave it silent.
    music->Enabled(false);
    music->Enabled(true);
    EXPECT_FALSE(music->IsPlaying());

    // The source may outlive the clip handle of its caller.
    music->Play();
    clip.reset();
    music.reset();
}

// Silence closes the device, so that its thread stops waking to mix nothing; the next sound
// opens it again and plays, a streamed one too, and the clips loaded before still play.
TEST(MixerAudio, SilenceClosesTheDeviceAndTheNextSoundOpensIt) {
    const testsupport::TempDir dir("audio");
    const std::string tone = WriteTone(dir.File("tone.wav"), 0.2f);
    const std::string song = WriteTone(dir.File("long.wav"), 30.f);
    auto audio = render::MixerAudio::Open();
    ASSERT_NE(audio, nullptr);
    auto clip = audio->LoadClip(tone);
    auto music = audio->LoadClip(song);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(music, nullptr);
    auto source = audio->CreateSource();
    source->Clip(clip);
    source->Loop(true);
    source->Play();
    audio->Advance(10);
    EXPECT_FALSE(audio->Suspended()) << "a looping source sounds";
    source->Stop();
    audio->Advance(render::MixerAudio::kSuspendAfterSeconds * 0.5f);
    EXPECT_FALSE(audio->Suspended()) << "not silent long enough";
    audio->Advance(render::MixerAudio::kSuspendAfterSeconds * 0.6f);
    ASSERT_TRUE(audio->Suspended());
    EXPECT_FALSE(source->IsPlaying());
    source->Volume(0.5f);  // nothing to reach while closed

    audio->PlayOneShot(clip, 1);
    EXPECT_FALSE(audio->Suspended());
    EXPECT_NE(Mix_Playing(-1), 0);
    audio->Advance(render::MixerAudio::kSuspendAfterSeconds * 2);
    EXPECT_FALSE(audio->Suspended()) << "the one-shot was still sounding";
    Mix_HaltChannel(-1);
    audio->Advance(render::MixerAudio::kSuspendAfterSeconds * 2);
    ASSERT_TRUE(audio->Suspended());

    source->Clip(music);
    source->Play();
    EXPECT_FALSE(audio->Suspended());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NE(Mix_PlayingMusic(), 0);
    source->Stop();
    audio->Advance(render::MixerAudio::kSuspendAfterSeconds * 2);
    ASSERT_TRUE(audio->Suspended());
    // Clips and sources released while closed let go of nothing that is gone.
    source.reset();
    clip.reset();
    music.reset();
}

// Held for the first frame: nothing opens the device, yet clips load and what was asked to play
// sounds once it is released; what can be told wrong without the device is refused at once.
TEST(MixerAudio, AHeldDeviceOpensOnReleaseAndPlaysWhatWaited) {
    const testsupport::TempDir dir("audio");
    const std::string tone = WriteTone(dir.File("tone.wav"), 0.5f);
    const std::string song = WriteTone(dir.File("long.wav"), 30.f);
    { std::ofstream(dir.File("broken.wav")) << "not a wave"; }
    auto audio = render::MixerAudio::Open();
    ASSERT_NE(audio, nullptr);
    audio->Hold();
    auto clip = audio->LoadClip(tone);
    auto music = audio->LoadClip(song);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    EXPECT_EQ(audio->LoadClip(dir.File("missing.wav")), nullptr);
    EXPECT_EQ(audio->LoadClip(dir.File("broken.wav")), nullptr);
    auto source = audio->CreateSource();
    source->Clip(music);
    source->Loop(true);
    source->Play();
    auto stopped = audio->CreateSource();
    stopped->Clip(clip);
    stopped->Play();
    stopped->Stop();
    audio->PlayOneShot(clip, 1);
    audio->Advance(10);
    EXPECT_TRUE(audio->Suspended()) << "held: the device is not opened";
    EXPECT_FALSE(source->IsPlaying());

    audio->Release();
    EXPECT_FALSE(audio->Suspended());
    EXPECT_TRUE(source->IsPlaying()) << "the music asked for while held starts";
    EXPECT_NE(Mix_PlayingMusic(), 0);
    EXPECT_NEAR(music->Length(), 30.f, 0.05f);
    EXPECT_FALSE(stopped->IsPlaying()) << "a source stopped while held stays quiet";
    EXPECT_NE(Mix_Playing(-1), 0) << "the one-shot that waited sounds";
    source->Stop();
    Mix_HaltChannel(-1);
    audio->Advance(render::MixerAudio::kSuspendAfterSeconds * 2);
    EXPECT_TRUE(audio->Suspended());
    // After the release a clip loads as ever, with its samples.
    auto later = audio->LoadClip(tone);
    ASSERT_NE(later, nullptr);
    EXPECT_NEAR(later->Length(), 0.5f, 0.01f);
}

// A long clip (the music) is streamed from its file rather than decoded whole into memory; the
// one stream goes to the source that started last.
TEST(MixerAudio, ALongClipIsStreamedThroughASource) {
    const testsupport::TempDir dir("audio");
    // 30 s at 22050 Hz and 2 bytes a sample make 1,323,000 bytes and 44 of header, which has to
    // exceed the streaming limit checked next.
    const std::string tone = WriteTone(dir.File("long.wav"), 30.f);
    ASSERT_GT(std::filesystem::file_size(tone), render::MixerAudio::kStreamBytes);
    auto audio = render::MixerAudio::Open();
    ASSERT_NE(audio, nullptr);
    auto clip = audio->LoadClip(tone);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 30.f, 0.05f);

    auto first = audio->CreateSource();
    first->Clip(clip);
    first->Loop(true);
    first->Play();
    EXPECT_TRUE(first->IsPlaying());
    // Mix_PlayingMusic looks at the music stream and Mix_Playing(-1) counts the busy channels, so
    // the pair tells streaming from a decoded clip.
    EXPECT_NE(Mix_PlayingMusic(), 0) << "streamed";
    EXPECT_EQ(Mix_Playing(-1), 0) << "no channel holds it";

    auto second = audio->CreateSource();
    second->Clip(clip);
    second->Play();
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FALSE(first->IsPlaying());
    // If the destructor halted the music without checking who holds the stream, second would fall
    // silent here.
    first.reset();
    EXPECT_TRUE(second->IsPlaying()) << "a source that lost the stream leaves it alone";
    second->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    // Started again so that the stream is live when the clip handle and then the source go;
    // destroying the source must end the music.
    second->Play();
    clip.reset();
    second.reset();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(MixerAudio, MissingOrDamagedClipLogsOneErrorAndYieldsNone) {
    auto audio = render::MixerAudio::Open();
    ASSERT_NE(audio, nullptr);
    const testsupport::TempDir dir("audio");
    const std::string damaged = dir.File("damaged.wav");
    std::ofstream(damaged) << "RIFF not really";
    for (const std::string& path : {std::string("/nonexistent/clip.wav"), damaged}) {
        // A new capture for each path keeps the error of one round out of the count of the next.
        engine::LogCapture log;
        EXPECT_EQ(audio->LoadClip(path), nullptr);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << path;
        EXPECT_TRUE(log.Contains(path));
    }
    // A failed load yields null, so playing null has to be harmless; getting past this call is the
    // whole check.
    audio->PlayOneShot(nullptr, 1.f);
}

TEST(NullAudio, SourcesTakeTheClipLengthAndOneShotsAreRecorded) {
    const testsupport::TempDir dir("audio");
    const std::string tone = WriteTone(dir.File("tone.wav"), 0.25f);
    EXPECT_NEAR(engine::WaveFileLength(tone), 0.25f, 0.001f);
    engine::Audio::Reset();
    auto* null = engine::Audio::Null();
    ASSERT_NE(null, nullptr);
    auto clip = engine::Audio::Backend().LoadClip(tone);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.25f, 0.001f);

    engine::Audio::Backend().PlayOneShot(clip, 2.f);
    ASSERT_EQ(null->OneShots().size(), 1u);
    EXPECT_EQ(null->OneShots()[0].path, tone);
    // The volume is capped at 1, so the 2 passed above is recorded as 1.
    EXPECT_FLOAT_EQ(null->OneShots()[0].volume, 1.f);
    // A long run does not keep every play: the record stays bounded and ends with the latest.
    for (std::size_t i = 0; i < 5 * engine::NullAudioBackend::kMaxOneShots; ++i) {
        engine::Audio::Backend().PlayOneShot(clip, 0.5f);
    }
    EXPECT_LE(null->OneShots().size(), engine::NullAudioBackend::kMaxOneShots);
    EXPECT_FLOAT_EQ(null->OneShots().back().volume, 0.5f);
    null->ClearOneShots();

    auto star = engine::Audio::Backend().CreateSource();
    star->Clip(clip);
    star->Play();
    EXPECT_TRUE(star->IsPlaying());
    // 0.2 s of a 0.25 s clip leaves it playing; another 0.1 s makes 0.3 s and passes the end.
    null->Advance(0.2f);
    EXPECT_TRUE(star->IsPlaying());
    null->Advance(0.1f);
    EXPECT_FALSE(star->IsPlaying());

    // A disabled source stays silent, and a one-shot does not come back when it is enabled.
    star->Enabled(false);
    star->Play();
    EXPECT_FALSE(star->IsPlaying());
    star->Enabled(true);
    EXPECT_FALSE(star->IsPlaying());
    // Only the first Play counts: neither the one on the disabled source nor the enabling is a
    // start.
    EXPECT_EQ(null->SourceStarts(), 1);

    engine::LogCapture log;
    EXPECT_EQ(engine::Audio::Backend().LoadClip("/nonexistent.wav"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // The source is destroyed after the reset, so its destructor must cope with that order. The
    // null pointer taken above is not used from here on.
    engine::Audio::Reset();
    star.reset();
}
