#pragma once

namespace engine {

class FrameLoop;
class SceneObject;

// A behaviour attached to a scene object. The loop wakes it when it is added, starts it before
// its first update, updates it once per frame in start-up order and tells it about focus, pause
// and quit. All of these run on the one game thread.
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Called once, just before the component is deleted (also when its object or the loop goes).
    virtual void OnDestroy() {}

    SceneObject& sceneObject() const { return *object_; }
    FrameLoop& Loop() const { return *loop_; }

    // A disabled component is neither started nor updated; notifications still reach it.
    bool enabled() const { return enabled_; }
    void enabled(bool value) { enabled_ = value; }

    bool IsDestroyed() const { return destroyed_; }

  protected:
    Component() = default;

  private:
    friend class FrameLoop;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    FrameLoop* loop_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
