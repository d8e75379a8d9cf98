#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace engine {

// One thing said: its text and the language it is in, as a BCP 47 tag ("en", "zh-TW", "ar").
struct Utterance {
    std::string text;
    std::string language;
};

// What turns text into speech. A new utterance cuts off the one still being spoken, as a screen
// reader does when the focus moves on.
class Voice {
  public:
    virtual ~Voice() = default;
    virtual void Speak(const Utterance& utterance) = 0;
    // Stops what is being spoken and drops what waits.
    virtual void Silence() = 0;
    virtual const char* Name() const = 0;
};

// The host's own voice: speech-dispatcher on the desktop, the Web Speech API in the browser.
// Opening asks nothing of the service yet; the first utterance does, and where the service or
// its library is missing, one line goes to the log and the voice stays silent from then on.
// Speak and Silence never wait for the service (the desktop's voice works on a thread of its own).
std::unique_ptr<Voice> OpenHostVoice();

// Speaks nothing and keeps what it was asked to say, the latest kMaxKept, oldest first.
class RecordingVoice : public Voice {
  public:
    static constexpr std::size_t kMaxKept = 256;

    void Speak(const Utterance& utterance) override;
    void Silence() override {}
    const char* Name() const override { return "recording"; }

    const std::deque<Utterance>& Said() const { return said_; }
    void Forget() { said_.clear(); }

  private:
    std::deque<Utterance> said_;
};

// The process-wide speech output. Everything said is recorded (so the automation reads it on
// every host) and goes on to the host's voice once the platform has installed one; until then,
// and in headless runs, nothing is heard.
class Speech {
  public:
    static void Say(const std::string& text, const std::string& language);
    static void Silence();
    static void SetVoice(std::unique_ptr<Voice> voice);
    // The voice heard, or none.
    static Voice* Heard();
    static RecordingVoice& Record();
    // No voice and an empty record (tests, and a new run in the same process).
    static void Reset();
};

}  // namespace engine
