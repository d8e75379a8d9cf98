#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

namespace ui {

class GObject;

enum class EventType { Click, TouchBegin, TouchMove, TouchEnd, ClickItem, Changed };

struct InputEvent {
    Vec2 position;  // global (screen) coordinates
    int touchId = 0;
};

// What a listener receives. The sender is the object whose listener runs; the initiator is the
// object the touch hit first. A listener that calls StopPropagation keeps the event from reaching
// the sender's parents.
class EventContext {
  public:
    EventContext(EventType type, GObject* initiator, InputEvent input)
        : type_(type), initiator_(initiator), input_(input) {}

    EventType type() const { return type_; }
    GObject* sender() const { return sender_; }
    GObject* initiator() const { return initiator_; }
    const InputEvent& inputEvent() const { return input_; }
    // Extra payload: the clicked item of a list's ClickItem event.
    GObject* data() const { return data_; }
    // The clicked item's index in a list's ClickItem event (the item index, not the child's
    // place, which differ in a scrolled virtual list); -1 in other events.
    int itemIndex() const { return itemIndex_; }

    void StopPropagation() { stopped_ = true; }
    bool isPropagationStopped() const { return stopped_; }

    void sender(GObject* s) { sender_ = s; }
    void data(GObject* d) { data_ = d; }
    void itemIndex(int index) { itemIndex_ = index; }

  private:
    EventType type_;
    GObject* sender_ = nullptr;
    GObject* initiator_ = nullptr;
    GObject* data_ = nullptr;
    int itemIndex_ = -1;
    InputEvent input_;
    bool stopped_ = false;
};

using EventCallback = std::function<void(EventContext&)>;

// An ordered list of handlers. A handler added under a key replaces nothing and is not added again
// while a handler with that key is present, so code can register "the same handler" idempotently.
// Handlers may add or remove handlers (also themselves) while being called: a call runs the
// handlers that were present when it began and skips those removed meanwhile.
class EventListener {
  public:
    EventListener() = default;
    ~EventListener() { *alive_ = false; }
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    int Add(EventCallback callback);
    int Add(std::string key, EventCallback callback);
    bool Remove(int handle);
    bool Remove(const std::string& key);
    void Clear();
    // Clear, then Add.
    int Set(EventCallback callback);
    bool IsEmpty() const { return entries_.empty(); }
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Has(const std::string& key) const;

    void Call(EventContext& context);
    // Stops between handlers once owner has expired (its object was disposed by a handler).
    void Call(EventContext& context, const std::weak_ptr<void>& owner);

  private:
    struct Entry {
        int handle;
        std::string key;
        std::shared_ptr<EventCallback> callback;
    };
    std::vector<Entry> entries_;
    int nextHandle_ = 1;
    // Lets a call notice that a handler destroyed this listener.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
