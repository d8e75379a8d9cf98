// The call stack for an error's log entry, as the browser's JavaScript engine sees it.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

std::string Log::CaptureStackTrace(int skipFrames) {
    const int flags = EM_LOG_C_STACK | EM_LOG_NO_PATHS;
    const int size = emscripten_get_callstack(flags, nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::vector<char> text(static_cast<std::size_t>(size));
    emscripten_get_callstack(flags, text.data(), size);
    std::string out(text.data());
    // The first lines are this function and the log's own frames.
    for (int i = 0; i < skipFrames + 1; ++i) {
        const auto nl = out.find('\n');
        if (nl == std::string::npos) {
            break;
        }
        out.erase(0, nl + 1);
    }
    return out;
}

}  // namespace engine
