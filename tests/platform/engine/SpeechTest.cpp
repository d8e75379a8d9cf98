#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Speech.h"
#include "platform/engine/VoiceWorker.h"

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

// A voice that hangs in its first Speak until let go, as speech-dispatcher does while it starts
// its service, and keeps what it was asked afterwards.
class HangingVoice : public engine::Voice {
  public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool hanging = false;
        bool letGo = false;
        std::vector<std::string> heard;
    };
    HangingVoice(Shared& shared, engine::VoiceWorker::Report report)
        : shared_(shared), report_(std::move(report)) {}
    void Speak(const engine::Utterance& u) override {
        std::unique_lock<std::mutex> lock(shared_.mutex);
        if (shared_.heard.empty()) {
            shared_.hanging = true;
            shared_.changed.notify_all();
            shared_.changed.wait(lock, [this] { return shared_.letGo; });
            report_("Speech: started late");
        }
        shared_.heard.push_back(u.text);
        shared_.changed.notify_all();
    }
    void Silence() override {
        const std::lock_guard<std::mutex> lock(shared_.mutex);
        shared_.heard.emplace_back("silence");
        shared_.changed.notify_all();
    }
    const char* Name() const override { return "hanging"; }

  private:
    Shared& shared_;
    engine::VoiceWorker::Report report_;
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
// A voice that blocks holds up no caller: while it hangs on the first utterance, the next ones
// and a silence return at once; of those that waited only the latest is spoken, a silence asked
// before it comes first, and the voice's report reaches the log on the caller's thread. A worker
// destroyed while its voice hangs waits for it.
TEST(VoiceWorker, NeverHoldsUpTheCallerAndSpeaksTheLatest) {
    using namespace std::chrono_literals;
    const auto make = [](HangingVoice::Shared& shared) {
        return [&shared](engine::VoiceWorker::Report report) {
            return std::make_unique<HangingVoice>(shared, std::move(report));
        };
    };
    engine::LogCapture log;
    HangingVoice::Shared shared;
    {
        engine::VoiceWorker worker(make(shared));
        EXPECT_STREQ(worker.Name(), "hanging");
        worker.Speak({"first", "en"});
        {
            std::unique_lock<std::mutex> lock(shared.mutex);
            ASSERT_TRUE(shared.changed.wait_for(lock, 10s, [&] { return shared.hanging; }));
        }
        worker.Speak({"second", "en"});
        worker.Silence();
        worker.Speak({"third", "fr"});
        worker.Speak({"fourth", "fr"});
        {
            std::unique_lock<std::mutex> lock(shared.mutex);
            shared.letGo = true;
            shared.changed.notify_all();
            ASSERT_TRUE(
                shared.changed.wait_for(lock, 10s, [&] { return shared.heard.size() == 3; }));
        }
        EXPECT_EQ(shared.heard, (std::vector<std::string>{"first", "silence", "fourth"}));
        EXPECT_TRUE(log.Entries().empty()) << "reports wait for the caller's thread";
        worker.Speak({"fifth", "en"});
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
        EXPECT_TRUE(log.Contains("started late"));
    }

    // Destroyed while its voice still hangs: the worker waits for it, then ends.
    HangingVoice::Shared hung;
    std::thread letter;
    {
        engine::VoiceWorker worker(make(hung));
        worker.Speak({"first", "en"});
        {
            std::unique_lock<std::mutex> lock(hung.mutex);
            ASSERT_TRUE(hung.changed.wait_for(lock, 10s, [&] { return hung.hanging; }));
        }
        worker.Speak({"waiting", "en"});
        letter = std::thread([&hung] {
            std::this_thread::sleep_for(20ms);
            const std::lock_guard<std::mutex> lock(hung.mutex);
            hung.letGo = true;
            hung.changed.notify_all();
        });
    }
    letter.join();
    ASSERT_FALSE(hung.heard.empty());
    EXPECT_EQ(hung.heard.front(), "first");
}

// The host's voice where no speech service answers: Speak returns at once, one warning, then
// silence, and the game goes on. The address points nowhere, so a service running on this machine
// is not used.
TEST(HostVoice, WithoutTheServiceLogsOneLineAndStaysSilent) {
    using namespace std::chrono_literals;
    ASSERT_EQ(setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/pelmora-speech.sock", 1), 0);
    engine::LogCapture log;
    {
        const std::unique_ptr<engine::Voice> voice = engine::OpenHostVoice();
        EXPECT_TRUE(log.Entries().empty()) << "opening asks nothing of the service";
        // The worker's report reaches the log at the next call.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (log.Entries().empty() && std::chrono::steady_clock::now() < until) {
            voice->Speak({"again", "en"});
            std::this_thread::sleep_for(5ms);
        }
        for (const char* text : {"one", "two", "three"}) {
            voice->Speak({text, "en"});
        }
        voice->Silence();
    }
    unsetenv("SPEECHD_ADDRESS");
    ASSERT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("Speech:")) << log.Entries()[0].text;
}
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// speech-dispatcher's library keeps the report of its failed start for good (made with
// vasprintf, which nothing of ours calls), on the voice's own thread; it is not ours to free.
// The library has no frame pointers, so the report's stack ends at vasprintf.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(readability-identifier-naming)
    return "leak:__vasprintf_internal\n";
}
#endif
#endif
