#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/RequiredNames.h"
#include "platform/ui/Transition.h"

// What window code uses to reach the parts of its designed component.
//
// Every lookup takes a path of names from a component ("dipanel.close_btn") and accepts a null
// component, yielding nothing without a word: the failure that made it null was reported already.
// Get forms are for what the design must have: a missing name or one of another kind logs one
// error naming the component, the path and the kind asked for, yields nothing, and is recorded in
// the root's RequiredNames so the package test checks it. Find forms are for what may be absent.
namespace ui {

template <class T>
constexpr const char* KindName() {
    if constexpr (std::is_same_v<T, GButton>)
        return "button";
    else if constexpr (std::is_same_v<T, GProgressBar>)
        return "progress";
    else if constexpr (std::is_same_v<T, GList>)
        return "list";
    else if constexpr (std::is_same_v<T, GRichTextField>)
        return "richtext";
    else if constexpr (std::is_same_v<T, GTextField>)
        return "text";
    else if constexpr (std::is_same_v<T, GImage>)
        return "image";
    else if constexpr (std::is_same_v<T, GLoader>)
        return "loader";
    else if constexpr (std::is_same_v<T, GGraph>)
        return "graph";
    else if constexpr (std::is_same_v<T, GGroup>)
        return "group";
    else if constexpr (std::is_same_v<T, GComponent>)
        return "component";
    else if constexpr (std::is_same_v<T, GObject>)
        return "object";
    else
        return "object of the kind asked for";
}

namespace kit_detail {
template <class T>
bool Matches(const GObject& object) {
    if constexpr (std::is_same_v<T, GObject>) {
        (void)object;
        return true;
    } else {
        return dynamic_cast<const T*>(&object) != nullptr;
    }
}
GObject* GetRequired(const GComponent* from, std::string_view path, const char* kind,
                     bool (*matches)(const GObject&));
}  // namespace kit_detail

template <class T = GObject>
T* Get(const GComponent* from, std::string_view path) {
    static_assert(std::is_base_of_v<GObject, T>);
    return static_cast<T*>(
        kit_detail::GetRequired(from, path, KindName<T>(), &kit_detail::Matches<T>));
}

template <class T = GObject>
T* Find(const GComponent* from, std::string_view path) {
    return from == nullptr ? nullptr : dynamic_cast<T*>(from->FindChildByPath(path));
}

// "status" of from, or "dipanel.status": the controller "status" of the child "dipanel".
Controller* GetController(const GComponent* from, std::string_view path);
Transition* GetTransition(const GComponent* from, std::string_view path);

// A click handler from a callable taking the event or nothing.
template <class F>
EventCallback ClickHandler(F handler) {
    if constexpr (std::is_invocable_v<F&, EventContext&>) {
        return EventCallback(std::move(handler));
    } else {
        static_assert(std::is_invocable_v<F&>, "a click handler takes an EventContext& or nothing");
        return [handler = std::move(handler)](EventContext&) mutable { handler(); };
    }
}

// Adds a click handler to target (nothing for a null target); the handle removes it.
template <class F>
int OnClick(GObject* target, F handler) {
    return target == nullptr ? 0 : target->onClick().Add(ClickHandler(std::move(handler)));
}

// Replaces every click handler of target by handler: for an item object that a list renders again
// for another index, so that one click runs one handler, the current one.
template <class F>
int ReplaceClick(GObject* target, F handler) {
    return target == nullptr ? 0 : target->onClick().Set(ClickHandler(std::move(handler)));
}

// The required child at path with a click handler added: Bind(wnd, "close_btn", [this] { Close();
// }).
template <class T = GObject, class F>
T* Bind(const GComponent* from, std::string_view path, F handler) {
    T* target = Get<T>(from, path);
    OnClick(target, std::move(handler));
    return target;
}

}  // namespace ui
