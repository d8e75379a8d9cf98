// The call stack for an error's log entry, from glibc's backtrace.
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

std::string Log::CaptureStackTrace(int skipFrames) {
    void* frames[32];
    const int count = backtrace(frames, 32);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                         &std::free);
    std::string out;
    if (!symbols) {
        return out;
    }
    for (int i = skipFrames; i < count; ++i) {
        out += symbols.get()[i];
        out += '\n';
    }
    return out;
}

}  // namespace engine
