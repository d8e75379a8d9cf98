/*
 * Looks up native calls in a table keyed by class and method, and turns a handler's exception into
 * a returned error text. Answers travel the other way: they wait in a queue until DeliverPending
 * hands them to the frame loop.
 */
#include "platform/native/NativeSide.h"

namespace native {

void NativeSide::Register(const std::string& nativeClass, const std::string& method,
                          Handler handler) {
    // Registering the same class and method again replaces the earlier handler.
    handlers_[{nativeClass, method}] = std::move(handler);
}

bool NativeSide::Has(const std::string& nativeClass, const std::string& method) const {
    return handlers_.contains({nativeClass, method});
}

std::optional<std::string> NativeSide::CallStatic(const std::string& nativeClass,
                                                  const std::string& method,
                                                  const std::vector<Value>& args) {
    const auto it = handlers_.find({nativeClass, method});
    if (it == handlers_.end()) {
        // Keys sort by class, then method, so the first key at or after {class, ""} belongs to the
        // class if it has any method. With only A and C registered, asking for B lands on C and
        // reports an unknown class.
        const bool classKnown =
            handlers_.lower_bound({nativeClass, ""}) != handlers_.end() &&
            handlers_.lower_bound({nativeClass, ""})->first.first == nativeClass;
        return classKnown ? "the native class " + nativeClass + " has no static method " + method
                          : "no native class " + nativeClass;
    }
    try {
        it->second(args);
    } catch (const std::exception& ex) {
        return nativeClass + "." + method + ": " + ex.what();
    }
    // No error means the handler returned, not that it queued an answer.
    return std::nullopt;
}

void NativeSide::Answer(std::string objectName, std::string method, std::string argument) {
    answers_.Post(std::move(objectName), std::move(method), std::move(argument));
}

const std::string& TextArg(const std::vector<Value>& args, size_t index, const char* method) {
    if (index >= args.size() || !std::holds_alternative<std::string>(args[index])) {
        throw NativeError(std::string(method) + " expects a text as argument " +
                          std::to_string(index + 1));
    }
    // The reference points into `args`, so it must not be kept after the call.
    return std::get<std::string>(args[index]);
}

bool FlagArg(const std::vector<Value>& args, size_t index, const char* method) {
    if (index >= args.size() || !std::holds_alternative<bool>(args[index])) {
        throw NativeError(std::string(method) + " expects true or false as argument " +
                          std::to_string(index + 1));
    }
    return std::get<bool>(args[index]);
}

}  // namespace native
