/*
 * Looks up required children, controllers and animations by path and logs an error when one can't
 * be had. Each lookup records the name with the root before it searches, so a name is listed even
 * when the search fails. Controllers and animations belong to a component, so their path is split
 * into the holder's path and a last name, while objects are found by the whole path and then
 * tested for their kind.
 */
#include "platform/ui/WindowKit.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/ui/GRoot.h"

namespace ui {

namespace {

void Record(const GComponent& from, RequiredName::What what, std::string_view path,
            const char* kind = "", bool (*matches)(const GObject&) = nullptr) {
    GRoot::inst().requiredNames().Record(from, {what, std::string(path), kind, matches});
}

// The holder of a controller or an animation named by the last name of path.
const GComponent* Holder(const GComponent& from, std::string_view path, std::string_view& last) {
    // "dipanel.status" is cut at 7: the child "dipanel" becomes the holder and "status" the last
    // name. Without a separator, from itself is the holder.
    const size_t cut = path.find_last_of("./");
    last = cut == std::string_view::npos ? path : path.substr(cut + 1);
    if (cut == std::string_view::npos)
        return &from;
    // Null when the child is missing or is no component; GetNamed then reports it like a missing
    // name.
    return dynamic_cast<const GComponent*>(from.FindChildByPath(path.substr(0, cut)));
}

template <class T, class FindIn>
T* GetNamed(const GComponent* from, std::string_view path, RequiredName::What what,
            const char* noun, FindIn findIn) {
    if (from == nullptr)
        return nullptr;
    Record(*from, what, path);
    std::string_view last;
    const GComponent* holder = Holder(*from, path, last);
    T* found = holder != nullptr ? findIn(*holder, last) : nullptr;
    if (found == nullptr) {
        engine::Log::Error("ui: " + from->Describe() + " has no " + noun + " \"" +
                           std::string(path) + "\"");
    }
    return found;
}

}  // namespace

namespace kit_detail {
GObject* GetRequired(const GComponent* from, std::string_view path, const char* kind,
                     bool (*matches)(const GObject&)) {
    if (from == nullptr)
        return nullptr;
    Record(*from, RequiredName::What::Object, path, kind, matches);
    GObject* found = from->FindChildByPath(path);
    if (found == nullptr) {
        engine::Log::Error("ui: " + from->Describe() + " has no " + kind + " \"" +
                           std::string(path) + "\"");
        return nullptr;
    }
    // Get turns the result into a T* with an unchecked static_cast, so an object of another kind
    // must not leave here.
    if (!matches(*found)) {
        engine::Log::Error("ui: " + from->Describe() + ": \"" + std::string(path) + "\" is a " +
                           ObjectTypeName(found->type()) + ", not a " + kind);
        return nullptr;
    }
    return found;
}
}  // namespace kit_detail

Controller* GetController(const GComponent* from, std::string_view path) {
    return GetNamed<Controller>(
        from, path, RequiredName::What::Controller, "controller",
        [](const GComponent& c, std::string_view name) { return c.FindController(name); });
}

Transition* GetTransition(const GComponent* from, std::string_view path) {
    return GetNamed<Transition>(
        from, path, RequiredName::What::Transition, "animation",
        [](const GComponent& c, std::string_view name) { return c.FindTransition(name); });
}

}  // namespace ui
