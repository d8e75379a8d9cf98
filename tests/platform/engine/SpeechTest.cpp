#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define PELMORA_LEAK_CHECK 1
#endif
#endif
#include "platform/engine/Speech.h"

namespace {

class EchoVoice : public engine::Voice {
  public:
    explicit EchoVoice(std::vector<std::string>& heard) : heard_(heard) {}
    void Speak(const engine::Utterance& u) override { heard_.push_back(u.language + ":" + u.text); }
    void Silence() override { heard_.emplace_back("silence"); }
    const char* Name() const override { return "echo"; }

  private:
    std::vector<std::string>& heard_;
};

class SpeechOutput : public ::testing::Test {
  protected:
    void TearDown() override { engine::Speech::Reset(); }
};

}  // namespace

// Everything said is recorded with its language and goes on to the voice heard; nothing empty is
// said; the record keeps only the latest, and Reset leaves no voice and an empty record.
TEST_F(SpeechOutput, RecordsAndPassesOnWhatIsSaid) {
    std::vector<std::string> heard;
    engine::Speech::Say("before any voice", "en");
    engine::Speech::SetVoice(std::make_unique<EchoVoice>(heard));
    engine::Speech::Say("", "en");
    engine::Speech::Say("猫", "ja");
    engine::Speech::Silence();
    EXPECT_EQ(heard, (std::vector<std::string>{"ja:猫", "silence"}));
    const auto& said = engine::Speech::Record().Said();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].text, "before any voice");
    EXPECT_EQ(said[1].language, "ja");

    for (std::size_t i = 0; i < engine::RecordingVoice::kMaxKept + 3; ++i) {
        engine::Speech::Say(std::to_string(i), "en");
    }
    EXPECT_EQ(said.size(), engine::RecordingVoice::kMaxKept);
    EXPECT_EQ(said.front().text, "3");
    EXPECT_EQ(said.back().text, std::to_string(engine::RecordingVoice::kMaxKept + 2));

    engine::Speech::Reset();
    EXPECT_EQ(engine::Speech::Heard(), nullptr);
    EXPECT_TRUE(engine::Speech::Record().Said().empty());
}

#ifndef __EMSCRIPTEN__
// The host's voice where no speech service answers: one warning, then silence, and the game goes
// on. The address points nowhere, so a service running on this machine is not used.
TEST(HostVoice, WithoutTheServiceLogsOneLineAndStaysSilent) {
    ASSERT_EQ(setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/pelmora-speech.sock", 1), 0);
    engine::LogCapture log;
    {
        const std::unique_ptr<engine::Voice> voice = engine::OpenHostVoice();
        EXPECT_TRUE(log.Entries().empty()) << "opening asks nothing of the service";
#ifdef PELMORA_LEAK_CHECK
        // speech-dispatcher's library keeps the report of its failed start for good; it is not
        // ours to free.
        __lsan_disable();
#endif
        for (const char* text : {"one", "two", "three"}) {
            voice->Speak({text, "en"});
        }
#ifdef PELMORA_LEAK_CHECK
        __lsan_enable();
#endif
        voice->Silence();
    }
    unsetenv("SPEECHD_ADDRESS");
    ASSERT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("Speech:")) << log.Entries()[0].text;
}
#endif
