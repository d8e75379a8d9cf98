/*
 * Passes speech requests to a worker thread, which makes the possibly slow calls into the wrapped
 * voice. Speak and Silence leave their notes under the mutex and wake Run, which takes a note and
 * releases the lock before calling the voice. Reports come back through a shared list that Deliver
 * logs on the calling thread.
 */
#include "platform/engine/VoiceWorker.h"

#include <utility>

#include "platform/engine/Log.h"

namespace engine {

VoiceWorker::VoiceWorker(const Make& make)
    : voice_(make([this](std::string report) {
          const std::lock_guard<std::mutex> lock(mutex_);
          reports_.push_back(std::move(report));
      })),
      thread_([this] { Run(); }) {}

VoiceWorker::~VoiceWorker() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        waiting_.reset();
    }
    wake_.notify_one();
    thread_.join();
    Deliver();
}

void VoiceWorker::Deliver() {
    std::vector<std::string> reports;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that logging happens without the lock and cannot hold up the worker.
        reports.swap(reports_);
    }
    for (const std::string& report : reports) {
        Log::Warning(report);
    }
}

void VoiceWorker::Speak(const Utterance& utterance) {
    Deliver();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = utterance;
    }
    wake_.notify_one();
}

void VoiceWorker::Silence() {
    Deliver();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Drops an utterance not yet taken, so it cannot be spoken after the silence.
        waiting_.reset();
        silence_ = true;
    }
    wake_.notify_one();
}

void VoiceWorker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || silence_ || waiting_.has_value(); });
        if (stop_) {
            return;
        }
        // A silence asked for before an utterance comes first: the utterance came after it.
        if (silence_) {
            silence_ = false;
            lock.unlock();
            voice_->Silence();
            lock.lock();
            // Waits afresh, since a stop or newer note may have arrived while unlocked.
            continue;
        }
        const Utterance utterance = std::move(*waiting_);
        waiting_.reset();
        lock.unlock();
        voice_->Speak(utterance);
        lock.lock();
    }
}

}  // namespace engine
