#include <dlfcn.h>
#include <speech-dispatcher/libspeechd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Speech.h"
#include "platform/engine/VoiceWorker.h"

// speech-dispatcher, loaded when the first utterance comes rather than linked: the game runs on a
// desktop without the library or the service (speech is an option few players turn on), and the
// package only recommends them. Connecting may start the service and take seconds, so the voice
// is spoken through on a worker thread and never from the frame.
namespace engine {

namespace {

constexpr const char* kLibrary = "libspeechd.so.2";

class DispatcherVoice : public Voice {
  public:
    explicit DispatcherVoice(VoiceWorker::Report report) : report_(std::move(report)) {}
    DispatcherVoice(const DispatcherVoice&) = delete;
    DispatcherVoice& operator=(const DispatcherVoice&) = delete;

    ~DispatcherVoice() override {
        if (connection_ != nullptr) {
            close_(connection_);
        }
        if (library_ != nullptr) {
            dlclose(library_);
        }
    }

    void Speak(const Utterance& utterance) override {
        if (!Ready()) {
            return;
        }
        if (utterance.language != language_) {
            language_ = utterance.language;
            setLanguage_(connection_, language_.c_str());
        }
        // Text priority: the next text cuts this one off, as a moving focus should.
        if (say_(connection_, SPD_TEXT, utterance.text.c_str()) < 0) {
            report_("Speech: speech-dispatcher refused an utterance; speech stays silent");
            GiveUp();
        }
    }

    void Silence() override {
        if (connection_ != nullptr) {
            cancel_(connection_);
        }
    }

    const char* Name() const override { return "speech-dispatcher"; }

  private:
    template <class F>
    bool Find(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(library_, name));
        return f != nullptr;
    }

    // Opens the library and the connection once; a failure is logged once and kept.
    bool Ready() {
        if (connection_ != nullptr) {
            return true;
        }
        if (failed_) {
            return false;
        }
        failed_ = true;
        library_ = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) {
            report_(std::string("Speech: no speech-dispatcher library (") + kLibrary +
                    "); the game plays on silent");
            return false;
        }
        decltype(&spd_open2) open = nullptr;
        if (!Find(open, "spd_open2") || !Find(close_, "spd_close") || !Find(say_, "spd_say") ||
            !Find(cancel_, "spd_cancel") || !Find(setLanguage_, "spd_set_language")) {
            report_(
                "Speech: the speech-dispatcher library lacks a function; the game plays "
                "on silent");
            return false;
        }
        char* error = nullptr;
        // Single mode: no reader thread of the library's own; every call comes from the worker.
        connection_ = open("pelmora", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
        if (connection_ == nullptr) {
            report_(std::string("Speech: speech-dispatcher does not answer (") +
                    (error != nullptr ? error : "no reason given") + "); the game plays on silent");
            // The library allocates the message with malloc.
            free(error);  // NOLINT(cppcoreguidelines-no-malloc)
            return false;
        }
        failed_ = false;
        return true;
    }

    void GiveUp() {
        close_(connection_);
        connection_ = nullptr;
        failed_ = true;
    }

    VoiceWorker::Report report_;
    void* library_ = nullptr;
    SPDConnection* connection_ = nullptr;
    bool failed_ = false;
    std::string language_;
    decltype(&spd_close) close_ = nullptr;
    decltype(&spd_say) say_ = nullptr;
    decltype(&spd_cancel) cancel_ = nullptr;
    decltype(&spd_set_language) setLanguage_ = nullptr;
};

}  // namespace

std::unique_ptr<Voice> OpenHostVoice() {
    return std::make_unique<VoiceWorker>([](VoiceWorker::Report report) {
        return std::make_unique<DispatcherVoice>(std::move(report));
    });
}

}  // namespace engine
