/*
 * Stores handlers in the order they were added and calls them in that order. Every handler gets a
 * handle from a counter that only goes up, so a handle is not given out again after a removal.
 * Call works on a snapshot and compares it with the live list by handle, which is what lets
 * handlers change the list, or destroy the listener, while it runs.
 */
#include "platform/ui/Events.h"

#include <algorithm>

namespace ui {

int EventListener::Add(EventCallback callback) {
    return Add(std::string(), std::move(callback));
}

int EventListener::Add(std::string key, EventCallback callback) {
    // For a key already present the new callback is dropped and the old handle returned. An empty
    // key means no key, so such handlers are added each time.
    if (!key.empty()) {
        for (const auto& e : entries_) {
            if (e.key == key)
                return e.handle;
        }
    }
    const int handle = nextHandle_++;
    entries_.push_back(
        {handle, std::move(key), std::make_shared<EventCallback>(std::move(callback))});
    return handle;
}

bool EventListener::Remove(int handle) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.handle == handle; });
    if (it == entries_.end())
        return false;
    entries_.erase(it);
    return true;
}

bool EventListener::Remove(const std::string& key) {
    // Keys are unique except the empty one, which matches the first handler added without a key.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end())
        return false;
    entries_.erase(it);
    return true;
}

void EventListener::Clear() {
    entries_.clear();
}

int EventListener::Set(EventCallback callback) {
    Clear();
    return Add(std::move(callback));
}

bool EventListener::Has(const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key; });
}

void EventListener::Call(EventContext& context) {
    Call(context, std::weak_ptr<void>());
}

void EventListener::Call(EventContext& context, const std::weak_ptr<void>& owner) {
    // An owner that is empty or already expired at the start is not watched; otherwise the check
    // in the loop would return before the first handler.
    const bool watchOwner = !owner.expired();
    if (entries_.empty())
        return;
    // The snapshot keeps each callback alive while it runs, even if it removes itself or the
    // listener's owner is disposed by it.
    std::vector<std::pair<int, std::shared_ptr<EventCallback>>> snapshot;
    snapshot.reserve(entries_.size());
    for (const auto& e : entries_)
        snapshot.emplace_back(e.handle, e.callback);
    // A local share of the flag, since a handler may destroy this listener and its members. It has
    // to be tested before entries_ is touched again.
    const std::shared_ptr<bool> alive = alive_;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (!*alive || (watchOwner && owner.expired()))
            return;
        // Nothing has run before the first handler, so it cannot have been removed yet.
        if (i > 0) {
            // Skip handlers removed by an earlier handler of this call.
            const int h = snapshot[i].first;
            const bool present = std::any_of(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return e.handle == h; });
            if (!present)
                continue;
        }
        (*snapshot[i].second)(context);
    }
}

}  // namespace ui
