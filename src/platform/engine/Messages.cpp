/*
 * Routes string messages to the handlers of a scene object's components. A posted message waits in
 * MessageQueue until DeliverPending looks its object up by name, gathers the components that
 * handle the method and runs their handlers. Handlers may change the very lists being walked, so
 * each level works on something it holds itself: a moved-out batch, a collected receiver list, a
 * shared handler.
 */
#include "platform/engine/Messages.h"

#include <algorithm>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace engine {

void MessageReceiver::RegisterMessage(std::string method, Handler handler) {
    auto shared = std::make_shared<Handler>(std::move(handler));
    for (auto& h : handlers_) {
        if (h.first == method) {
            // Swapping the pointer leaves a handler that is running at this moment alive until it
            // returns.
            h.second = std::move(shared);
            return;
        }
    }
    handlers_.emplace_back(std::move(method), std::move(shared));
}

void MessageReceiver::UnregisterMessage(std::string_view method) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&](const auto& h) { return h.first == method; }),
                    handlers_.end());
}

bool MessageReceiver::HandlesMessage(std::string_view method) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& h) { return h.first == method; });
}

bool MessageReceiver::ReceiveMessage(std::string_view method, const std::string& argument) {
    for (auto& h : handlers_) {
        if (h.first != method)
            continue;
        // Held while running, so a handler may unregister itself.
        std::shared_ptr<Handler> handler = h.second;
        (*handler)(argument);
        // The handler may have changed handlers_ and so invalidated h and the loop's iterators;
        // neither is touched again.
        return true;
    }
    return false;
}

bool SendMessage(SceneObject& object, std::string_view method, const std::string& argument) {
    // Collect first: a handler may add or destroy components of the object.
    std::vector<Component*> receivers;
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed())
            continue;
        // MessageReceiver is a separate base beside Component, so it takes a dynamic_cast to get
        // from one to the other.
        auto* r = dynamic_cast<MessageReceiver*>(c.get());
        if (r != nullptr && r->HandlesMessage(method))
            receivers.push_back(c.get());
    }
    if (receivers.empty()) {
        Log::Error("SendMessage: no component of \"" + object.name() + "\" handles \"" +
                   std::string(method) + "\"");
        return false;
    }
    for (Component* c : receivers) {
        // An earlier receiver's handler may have destroyed this one since it was collected.
        if (c->IsDestroyed())
            continue;
        dynamic_cast<MessageReceiver*>(c)->ReceiveMessage(method, argument);
    }
    return true;
}

bool SendMessage(FrameLoop& loop, std::string_view objectName, std::string_view method,
                 const std::string& argument) {
    SceneObject* object = loop.Find(objectName);
    if (object == nullptr || object->IsDestroyed()) {
        Log::Error("SendMessage: no scene object \"" + std::string(objectName) + "\" for \"" +
                   std::string(method) + "\"");
        return false;
    }
    return SendMessage(*object, method, argument);
}

void MessageQueue::Post(std::string objectName, std::string method, std::string argument) {
    queue_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

int MessageQueue::DeliverPending(FrameLoop& loop, const Route& route) {
    std::vector<Message> batch = std::move(queue_);
    queue_.clear();
    if (route) {
        route(batch);
    }
    for (const auto& m : batch)
        SendMessage(loop, m.object, m.method, m.argument);
    // Counts the batch after route's changes, including messages that found no receiver. With
    // three posted and one handler posting a fourth, this returns 3 and pending() is 1.
    return static_cast<int>(batch.size());
}

}  // namespace engine
