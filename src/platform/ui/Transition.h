#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Easing.h"
#include "platform/ui/TweenValue.h"

namespace ui {

class GComponent;
class GObject;

enum class TransitionProp { XY, Size, Scale, Rotation, Alpha, Visible, Controller, Color };

// A named keyframe animation of a component. Each track drives one property of one child (or of
// the component itself when the target name is empty) through keys at set times; between a key
// that tweens and the next key the value is eased, otherwise it holds. Visibility and controller
// pages only hold. Playing n times (-1 forever) runs the whole timeline n times and then calls
// the completion callback.
class Transition {
  public:
    struct Key {
        float time = 0;
        TweenValue value;
        bool tween = true;
        EaseType ease = EaseType::QuadOut;
    };
    struct Track {
        std::string target;  // child name, empty for the owner
        TransitionProp prop = TransitionProp::XY;
        std::string controller;  // for Controller tracks: the target component's controller
        std::vector<Key> keys;   // sorted by time
    };
    using Callback = std::function<void()>;

    Transition(GComponent* owner, std::string name);
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    const std::string& name() const { return name_; }
    GComponent* owner() const { return owner_; }

    void AddTrack(Track track);
    const std::vector<Track>& tracks() const { return tracks_; }
    float totalDuration() const { return total_; }

    // Restarts from the beginning when already playing (the earlier callback is dropped).
    void Play(Callback onComplete = {});
    void Play(int times, float delay, Callback onComplete = {});
    // setToComplete puts every track at its end; processCallback runs the completion callback.
    void Stop(bool setToComplete = true, bool processCallback = false);
    bool isPlaying() const { return playing_; }
    float timeScale() const { return timeScale_; }
    void timeScale(float value) { timeScale_ = value; }

    bool autoPlay() const { return autoPlay_; }
    void SetAutoPlay(bool value, int times = 1, float delay = 0);

    // Puts every track at time t of the timeline.
    void ApplyAt(float t);

    void HandleOwnerDisposed();

  private:
    bool Tick(float dt);
    void Complete();
    GObject* ResolveTarget(const Track& track) const;

    GComponent* owner_;
    std::string name_;
    std::vector<Track> tracks_;
    float total_ = 0;
    bool playing_ = false;
    bool autoPlay_ = false;
    int autoTimes_ = 1;
    float autoDelay_ = 0;
    int times_ = 1;
    int played_ = 0;
    float delay_ = 0;
    float time_ = 0;
    float timeScale_ = 1;
    std::uint64_t ticker_ = 0;
    Callback onComplete_;
};

}  // namespace ui
