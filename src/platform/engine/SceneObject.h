#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class FrameLoop;

// A named object of the scene that owns its components. Objects are created and found through
// the frame loop. Messages sent to an object by name belong here as well.
class SceneObject {
  public:
    SceneObject(FrameLoop& loop, std::string name) : loop_(&loop), name_(std::move(name)) {}
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    FrameLoop& Loop() const { return *loop_; }

    // Adds a component; it is woken at once and joins the start-up order at its end.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // The first live component of type T, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (!c->IsDestroyed()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsDestroyed() const { return destroyed_; }

  private:
    friend class FrameLoop;
    void Attach(std::unique_ptr<Component> component);

    FrameLoop* loop_;
    std::string name_;
    std::vector<std::unique_ptr<Component>> components_;
    bool destroyed_ = false;
};

}  // namespace engine
