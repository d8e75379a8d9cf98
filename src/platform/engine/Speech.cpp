/*
 * Sends each utterance to a built-in recorder and then to the heard voice, if one is installed;
 * both live in one static that is built on first use.
 */
#include "platform/engine/Speech.h"

#include <utility>

#include "platform/engine/StaticReset.h"

namespace engine {

namespace {

struct Output {
    RecordingVoice record;
    std::unique_ptr<Voice> heard;
};

Output& TheOutput() {
    static Output output;
    return output;
}

const StaticReset kProcessReset(StaticReset::Stage::Platform, &Speech::Reset);

}  // namespace

void RecordingVoice::Speak(const Utterance& utterance) {
    // Dropping the oldest first keeps the record at kMaxKept: the 257th utterance pushes out the
    // first.
    if (said_.size() == kMaxKept) {
        said_.pop_front();
    }
    said_.push_back(utterance);
}

void Speech::Say(const std::string& text, const std::string& language) {
    // Empty text is neither recorded nor passed on, so it does not cut off what is being spoken.
    if (text.empty()) {
        return;
    }
    const Utterance utterance{text, language};
    Output& out = TheOutput();
    out.record.Speak(utterance);
    if (out.heard) {
        out.heard->Speak(utterance);
    }
}

void Speech::Silence() {
    if (Voice* voice = Heard()) {
        voice->Silence();
    }
}

void Speech::SetVoice(std::unique_ptr<Voice> voice) {
    TheOutput().heard = std::move(voice);
}

Voice* Speech::Heard() {
    return TheOutput().heard.get();
}

RecordingVoice& Speech::Record() {
    return TheOutput().record;
}

void Speech::Reset() {
    Output& out = TheOutput();
    out.heard.reset();
    out.record.Forget();
}

}  // namespace engine
