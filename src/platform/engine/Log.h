#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The kinds of message the engine's log carries; subscribers (the error upload, tests) receive it.
enum class LogType { Log, Warning, Error, Exception, Assert };

const char* LogTypeName(LogType type);

// The engine's log. Every message goes to the subscribers in the order they subscribed, with its
// text, a stack trace (for errors and exceptions) and its type, and is echoed to standard error
// unless the echo is switched off.
class Log {
  public:
    using Handler =
        std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // An exception caught by the game; its stack trace is given by the catcher when it has one.
    static void Exception(std::string_view text, std::string_view stackTrace = {});
    static void Write(LogType type, std::string_view text, std::string_view stackTrace);

    // Returns a handle for Unsubscribe. Handlers may subscribe or unsubscribe while a message is
    // being delivered; the change takes effect from the next message.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int handle);

    static void SetEcho(bool echo);
    static bool Echo();

    // The current call stack as text, one frame per line.
    static std::string CaptureStackTrace(int skipFrames = 1);
};

// Collects every message while alive; used by tests and by tools that report what a run logged.
class LogCapture {
  public:
    struct Entry {
        std::string text;
        std::string stackTrace;
        LogType type;
    };
    explicit LogCapture(bool silenceEcho = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    int Count(LogType type) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
    int handle_;
    bool previousEcho_;
};

}  // namespace engine
