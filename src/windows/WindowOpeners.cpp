/*
 * Keeps one process-wide table from window name to opener, so a caller can open a window without
 * linking to its module. Set fills the table, and Open looks a name up and runs what it finds.
 * HomeServices and WindowLinks are likewise single shared objects, and ResetForTests returns all
 * three to empty.
 */
#include "windows/WindowOpeners.h"

#include <map>

#include "platform/engine/Log.h"

namespace {

// Built on the first call, so an opener can be registered even during static initialisation.
std::map<std::string, std::function<void()>, std::less<>>& Openers() {
    static std::map<std::string, std::function<void()>, std::less<>> openers;
    return openers;
}

}  // namespace

void WindowOpeners::Set(const std::string& name, std::function<void()> open) {
    if (open) {
        Openers()[name] = std::move(open);
    } else {
        Openers().erase(name);
    }
}

bool WindowOpeners::Has(const std::string& name) {
    return Openers().contains(name);
}

bool WindowOpeners::Open(const std::string& name) {
    const auto it = Openers().find(name);
    if (it == Openers().end()) {
        engine::Log::Warning("Windows: " + name + " is not part of this build yet");
        return false;
    }
    // A copy: the opener may replace itself.
    const std::function<void()> open = it->second;
    open();
    return true;
}

void WindowOpeners::ResetForTests() {
    Openers().clear();
    // Assigns over the shared object, so references obtained earlier from Get stay valid and see
    // the emptied entries.
    HomeServices::Get() = HomeServices{};
    WindowLinks::Get() = WindowLinks{};
}

HomeServices& HomeServices::Get() {
    static HomeServices services;
    return services;
}

WindowLinks& WindowLinks::Get() {
    static WindowLinks links;
    return links;
}
