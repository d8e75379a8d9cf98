#include <emscripten/emscripten.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/Speech.h"

// The browser's speech synthesis (the Web Speech API). A page without it logs one line and
// stays silent.
namespace engine {

namespace {

class WebVoice : public Voice {
  public:
    void Speak(const Utterance& utterance) override {
        if (failed_) {
            return;
        }
        // clang-format off
        const int spoken = EM_ASM_INT({
            if (typeof speechSynthesis === "undefined" || typeof SpeechSynthesisUtterance === "undefined")
                return 0;
            var u = new SpeechSynthesisUtterance(UTF8ToString($0));
            u.lang = UTF8ToString($1);
            // The next text cuts this one off, as a moving focus should.
            speechSynthesis.cancel();
            speechSynthesis.speak(u);
            return 1;
        }, utterance.text.c_str(), utterance.language.c_str());
        // clang-format on
        if (spoken == 0) {
            failed_ = true;
            Log::Warning("Speech: this browser has no speech synthesis; the game plays on silent");
        }
    }

    void Silence() override {
        EM_ASM({
            if (typeof speechSynthesis != = "undefined")
                speechSynthesis.cancel();
        });
    }

    const char* Name() const override { return "speechSynthesis"; }

  private:
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<Voice> OpenHostVoice() {
    return std::make_unique<WebVoice>();
}

}  // namespace engine
