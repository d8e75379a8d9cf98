#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Repeat.h"
#include "platform/ui/Easing.h"
#include "platform/ui/GTween.h"
#include "platform/ui/TweenValue.h"

namespace ui {

class GComponent;
class GObject;

enum class TransitionProp { XY, Size, Scale, Rotation, Alpha, Visible, Controller, Color };

// A named keyframe animation of a component. Each track drives one property of one child (or of
// the component itself when the target name is empty) through keys at set times; between a key
// that tweens and the next key the value is eased, otherwise it holds. Visibility and controller
// pages only hold. Playing n times (kRepeatForever: without end; 0 counts as once) runs the
// played part of the timeline n times and then calls the completion callback.
//
// Labels name moments of the timeline, so code can play the part between two of them. Played in
// reverse, the timeline runs from its end (or the part's end) back to its start: every track
// shows at each moment what it shows there when played forwards, and a track ends at its first
// key. The animation's ticker is bound to its component, which outlives it, and is not a tween:
// GTween::Kill of the component leaves a playing animation alone.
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
    // Plays the part from startTime to endTime (a negative end: the timeline's end).
    void Play(int times, float delay, float startTime, float endTime, Callback onComplete = {});
    // Plays from one label to another; an empty name stands for the timeline's start or end. A
    // missing label logs an error and plays nothing.
    void PlayBetween(std::string_view fromLabel, std::string_view toLabel,
                     Callback onComplete = {});
    // From the end back to the start.
    void PlayReverse(Callback onComplete = {});
    void PlayReverse(int times, float delay, Callback onComplete = {});
    // setToComplete puts every track where the play would end; processCallback runs the
    // completion callback.
    void Stop(bool setToComplete = true, bool processCallback = false);
    bool isPlaying() const { return playing_; }
    bool reversed() const { return reversed_; }

    void AddLabel(std::string label, float time);
    std::optional<float> LabelTime(std::string_view label) const;
    const std::vector<std::pair<std::string, float>>& labels() const { return labels_; }
    float timeScale() const { return timeScale_; }
    void timeScale(float value) { timeScale_ = value; }

    // A still animation keeps its fades, colours, visibility and pages, but shows every track
    // of position, size, scale and rotation at its last key: nothing moves, and it ends where
    // it would have. For players who asked for reduced motion.
    bool still() const { return still_; }
    void still(bool value) { still_ = value; }

    bool autoPlay() const { return autoPlay_; }
    void SetAutoPlay(bool value, int times = 1, float delay = 0);

    // Puts every track at time t of the timeline. Tracks whose first key lies after t are left
    // alone, or with startAtFirstKey put at that key (where a reversed play ends).
    void ApplyAt(float t, bool startAtFirstKey = false);

    void HandleOwnerDisposed();

  private:
    void Start(int times, float delay, float from, float to, bool reversed, Callback onComplete);
    bool Tick(float dt);
    // The timeline position after progress p into the played part.
    float PositionAt(float progress) const;
    void ApplyEnd();
    void Complete();
    GObject* ResolveTarget(const Track& track) const;

    GComponent* owner_;
    std::string name_;
    std::vector<Track> tracks_;
    std::vector<std::pair<std::string, float>> labels_;
    float total_ = 0;
    // The played part of the timeline.
    float from_ = 0;
    float to_ = 0;
    bool reversed_ = false;
    bool playing_ = false;
    bool autoPlay_ = false;
    bool still_ = false;
    int autoTimes_ = 1;
    float autoDelay_ = 0;
    int times_ = 1;
    int played_ = 0;
    float delay_ = 0;
    float time_ = 0;
    float timeScale_ = 1;
    TweenHandle ticker_;
    Callback onComplete_;
};

}  // namespace ui
