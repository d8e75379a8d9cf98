/*
 * Sends each message through Write, which echoes it to standard error and then hands it to the
 * subscribers. The subscriber list, echo switch and nesting depth sit in one process-wide state
 * without a lock, so calls belong on one thread. LogCapture is a subscriber too, collecting
 * messages from its construction to its destruction.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct Subscriber {
    int handle;
    Log::Handler handler;
};

struct LogState {
    std::vector<Subscriber> subscribers;
    int nextHandle = 1;
    bool echo = true;
    int depth = 0;
};

// Built on first use, so a static initialiser in another file can already log.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
        case LogType::Assert:
            return "Assert";
    }
    return "Log";
}

void Log::Info(std::string_view text) {
    Write(LogType::Log, text, {});
}
void Log::Warning(std::string_view text) {
    Write(LogType::Warning, text, {});
}
void Log::Error(std::string_view text) {
    Write(LogType::Error, text, CaptureStackTrace(2));
}
void Log::Exception(std::string_view text, std::string_view stackTrace) {
    // The captured string is a temporary behind a view; it lives until Write has returned.
    Write(LogType::Exception, text, stackTrace.empty() ? CaptureStackTrace(2) : stackTrace);
}

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace) {
    LogState& state = State();
    if (state.echo) {
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(text.size()),
                     text.data());
    }
    // A handler that logs while handling would recurse without end; its messages are echoed only.
    if (state.depth > 0) {
        return;
    }
    ++state.depth;
    const std::string textCopy(text);
    const std::string stackCopy(stackTrace);
    // Copy so that handlers may subscribe or unsubscribe while we deliver.
    const std::vector<Subscriber> snapshot = state.subscribers;
    // If the first handler unsubscribes the second, the second still gets this message, since the
    // loop runs over the snapshot.
    for (const Subscriber& s : snapshot) {
        s.handler(textCopy, stackCopy, type);
    }
    --state.depth;
}

int Log::Subscribe(Handler handler) {
    LogState& state = State();
    // Handles count 1, 2, 3 and are not reused, so a stale one cannot remove a later subscriber.
    const int handle = state.nextHandle++;
    state.subscribers.push_back({handle, std::move(handler)});
    return handle;
}

void Log::Unsubscribe(int handle) {
    auto& subs = State().subscribers;
    std::erase_if(subs, [handle](const Subscriber& s) { return s.handle == handle; });
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}
bool Log::Echo() {
    return State().echo;
}

LogCapture::LogCapture(bool silenceEcho) : previousEcho_(Log::Echo()) {
    if (silenceEcho) {
        Log::SetEcho(false);
    }
    handle_ =
        Log::Subscribe([this](const std::string& text, const std::string& stack, LogType type) {
            entries_.push_back({text, stack, type});
        });
}

LogCapture::~LogCapture() {
    Log::Unsubscribe(handle_);
    // Nested captures must end in reverse order. With the echo on and two silencing captures, the
    // outer saved true and the inner false, so the inner's end keeps it silent and the outer's
    // restores it.
    Log::SetEcho(previousEcho_);
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const Entry& e : entries_) {
        n += e.type == type ? 1 : 0;
    }
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Entry& e : entries_) {
        if (e.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
