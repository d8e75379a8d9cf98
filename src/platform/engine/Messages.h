#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameLoop;
class SceneObject;

// A component that answers messages by method name with one string argument, the way the native
// side answers the game. Inherit it alongside Component and register the handlers in the
// constructor or in Awake.
class MessageReceiver {
  public:
    using Handler = std::function<void(const std::string& argument)>;

    virtual ~MessageReceiver() = default;

    // A second handler for the same method replaces the first.
    void RegisterMessage(std::string method, Handler handler);
    void UnregisterMessage(std::string_view method);
    bool HandlesMessage(std::string_view method) const;
    // Runs the handler; false when there is none.
    bool ReceiveMessage(std::string_view method, const std::string& argument);

  private:
    std::vector<std::pair<std::string, std::shared_ptr<Handler>>> handlers_;
};

// Delivers a message to every live component of the object that handles the method. A missing
// object or a method no component handles logs an error; returns whether anyone received it.
bool SendMessage(SceneObject& object, std::string_view method, const std::string& argument);
bool SendMessage(FrameLoop& loop, std::string_view objectName, std::string_view method,
                 const std::string& argument);

// Messages posted now and delivered on a later frame (the answers of asynchronous platform work).
// The owner calls DeliverPending once per frame; messages posted while delivering wait for the
// next call.
class MessageQueue {
  public:
    struct Message {
        std::string object;
        std::string method;
        std::string argument;
    };
    // Sees the messages about to be delivered and may change the list: a session recorder
    // notes them, a playback puts the recorded ones in their place.
    using Route = std::function<void(std::vector<Message>& messages)>;

    void Post(std::string objectName, std::string method, std::string argument);
    // Returns the number of messages delivered.
    int DeliverPending(FrameLoop& loop, const Route& route = {});
    int pending() const { return static_cast<int>(queue_.size()); }

  private:
    std::vector<Message> queue_;
};

}  // namespace engine
