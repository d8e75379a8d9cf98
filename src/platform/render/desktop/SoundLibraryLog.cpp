/*
 * Catches the error messages of libasound in memory, so that they reach the game's log when Flush
 * is called instead of going out as they happen. Route installs the handler, which formats each
 * message and queues it; Take empties the queue and Flush logs what it took. The queue is bounded
 * and shared under one mutex.
 */
#include "platform/render/SoundLibraryLog.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/engine/Log.h"

namespace render {

namespace {

// libasound's own types, as its error.h declares them.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

// total counts the messages received since the last Take, including those pushed out of the queue,
// so total minus the queue's size is the number lost.
struct Held {
    std::mutex lock;
    std::deque<std::string> messages;
    int total = 0;
};

Held& H() {
    static Held held;
    return held;
}

// C-style variadic because libasound calls it with printf's arguments.
// NOLINTNEXTLINE(cert-dcl50-cpp)
void OnAlsaMessage(const char* /*file*/, int /*line*/, const char* function, int err,
                   const char* fmt, ...) {
    // Longer messages are cut to 511 characters and a terminating null.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt != nullptr ? fmt : "", args);
    va_end(args);
    std::string message = std::string(function != nullptr ? function : "?") + ": " + text;
    if (err != 0) {
        message += std::string(" (") + std::to_string(err) + ")";
    }
    Held& h = H();
    const std::lock_guard<std::mutex> guard(h.lock);
    h.messages.push_back(std::move(message));
    // The oldest messages go first, so the latest kKept remain.
    while (h.messages.size() > SoundLibraryLog::kKept) {
        h.messages.pop_front();
    }
    ++h.total;
}

}  // namespace

void SoundLibraryLog::Route() {
    // The static's initialiser runs once, so further calls neither load the library nor set the
    // handler again, even after a failure.
    static const bool routed = [] {
        // The same library SDL opens when its ALSA driver starts: loaded once, shared by both.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (alsa == nullptr) {
            return false;
        }
        auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set != nullptr && set(&OnAlsaMessage) == 0;
    }();
    (void)routed;
}

std::vector<std::string> SoundLibraryLog::Take(int& total) {
    Held& h = H();
    const std::lock_guard<std::mutex> guard(h.lock);
    std::vector<std::string> out(h.messages.begin(), h.messages.end());
    total = h.total;
    h.messages.clear();
    h.total = 0;
    return out;
}

void SoundLibraryLog::Flush() {
    int total = 0;
    const std::vector<std::string> messages = Take(total);
    // With 70 messages received and 64 still held, 6 are reported as dropped. Logging happens
    // after Take has released the lock, so a message arriving meanwhile does not wait for the log.
    if (total > static_cast<int>(messages.size())) {
        engine::Log::Warning("Audio: " + std::to_string(total - static_cast<int>(messages.size())) +
                             " earlier messages of ALSA were dropped");
    }
    for (const std::string& m : messages) {
        engine::Log::Warning("Audio: ALSA " + m);
    }
}

}  // namespace render
