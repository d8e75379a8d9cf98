#include <emscripten/emscripten.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/Speech.h"

// The browser's speech synthesis (the Web Speech API). A page without it logs one line and
// stays silent.
// clang-format off
// 1 when the utterance went to the page's speech synthesis, 0 when the page has none. The next
// text cuts this one off, as a moving focus should.
EM_JS(int, pelmora_speak, (const char* text, const char* language), {
    if (typeof speechSynthesis === "undefined" || typeof SpeechSynthesisUtterance === "undefined")
        return 0;
    var u = new SpeechSynthesisUtterance(UTF8ToString(text));
    u.lang = UTF8ToString(language);
    speechSynthesis.cancel();
    speechSynthesis.speak(u);
    return 1;
});

EM_JS(void, pelmora_silence, (), {
    if (typeof speechSynthesis !== "undefined")
        speechSynthesis.cancel();
});
// clang-format on

namespace engine {

namespace {

class WebVoice : public Voice {
  public:
    void Speak(const Utterance& utterance) override {
        if (failed_) {
            return;
        }
        if (pelmora_speak(utterance.text.c_str(), utterance.language.c_str()) == 0) {
            failed_ = true;
            Log::Warning("Speech: this browser has no speech synthesis; the game plays on silent");
        }
    }

    void Silence() override { pelmora_silence(); }

    const char* Name() const override { return "speechSynthesis"; }

  private:
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<Voice> OpenHostVoice() {
    return std::make_unique<WebVoice>();
}

}  // namespace engine
