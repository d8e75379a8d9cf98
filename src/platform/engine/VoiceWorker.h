#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Speech.h"

namespace engine {

// Speaks through another voice on a thread of its own, so that a voice which blocks (a speech
// service being started on the first utterance, a slow socket) never holds up a frame. Speak and
// Silence only leave a note and return. What waits is only the latest utterance: one that comes
// while another is still waiting takes its place, since it would cut that one off anyway.
// Destroying the worker drops what waits, lets the utterance being handed over finish, and joins
// the thread; the wrapped voice is used on the worker's thread only, and destroyed after it.
// The log is the main thread's, so the wrapped voice reports its troubles through `Report`; they
// reach the log as warnings at the next Speak or Silence, or when the worker is destroyed.
class VoiceWorker : public Voice {
  public:
    using Report = std::function<void(std::string)>;
    using Make = std::function<std::unique_ptr<Voice>(Report)>;

    explicit VoiceWorker(const Make& make);
    VoiceWorker(const VoiceWorker&) = delete;
    VoiceWorker& operator=(const VoiceWorker&) = delete;
    ~VoiceWorker() override;

    void Speak(const Utterance& utterance) override;
    void Silence() override;
    const char* Name() const override { return voice_->Name(); }

  private:
    void Run();
    void Deliver();

    std::mutex mutex_;
    std::vector<std::string> reports_;
    std::unique_ptr<Voice> voice_;
    std::condition_variable wake_;
    std::optional<Utterance> waiting_;
    bool silence_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
