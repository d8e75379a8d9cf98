#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Messages.h"

namespace engine {
class FrameLoop;
}

namespace native {

// One argument of a native call. Arguments are data: no handler ever hands them to a shell.
using Value = std::variant<std::string, bool, std::int64_t>;

// Thrown by a handler that cannot do what it was asked (wrong arguments, the desktop refused).
class NativeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The native side of the game: static methods of named native classes, called by the bridge,
// answering later by string messages to scene objects. On Android these are the app's own
// classes; here they are desktop handlers registered by name.
class NativeSide {
  public:
    using Handler = std::function<void(const std::vector<Value>& args)>;

    void Register(const std::string& nativeClass, const std::string& method, Handler handler);
    bool Has(const std::string& nativeClass, const std::string& method) const;

    // Calls the static method. Returns the error when the class or the method is missing or the
    // handler failed; nothing is retried.
    [[nodiscard]] std::optional<std::string> CallStatic(const std::string& nativeClass,
                                                        const std::string& method,
                                                        const std::vector<Value>& args = {});

    // Queues an answer for the scene object, delivered by the next DeliverPending, never inside
    // the call that caused it.
    void Answer(std::string objectName, std::string method, std::string argument);
    // Once per frame, between frames' work.
    int DeliverPending(engine::FrameLoop& loop, const engine::MessageQueue::Route& route = {}) {
        return answers_.DeliverPending(loop, route);
    }
    int pending() const { return answers_.pending(); }

  private:
    std::map<std::pair<std::string, std::string>, Handler> handlers_;
    engine::MessageQueue answers_;
};

// Argument readers for handlers: the argument at `index` of the expected kind, or NativeError.
const std::string& TextArg(const std::vector<Value>& args, size_t index, const char* method);
bool FlagArg(const std::vector<Value>& args, size_t index, const char* method);

}  // namespace native
