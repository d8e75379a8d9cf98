#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GComponent.h"
#include "platform/ui/GTween.h"
#include "platform/ui/NavKey.h"
#include "platform/ui/RequiredNames.h"
#include "platform/ui/SoundSink.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Timers.h"

namespace ui {

class GList;

// The top of the interface tree. It scales the design (640 x 1136) to the screen so that the
// whole design stays visible, runs the toolkit's tweens, timers and delayed calls once per frame,
// turns touches into events, and plays one-shot interface sounds.
//
// Its touchable flag is the switch that blocks every tap while false. Global coordinates are
// screen pixels; the root's own (design) coordinates are global divided by the content scale.
class GRoot : public GComponent {
  public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1136;

    // The one root, created on first use; a root still alive at exit is torn down then.
    static GRoot& inst();
    // False from the moment the root's teardown begins: what is destroyed with it can tell.
    static bool HasInstance();
    // Destroys the root with everything on it and every tween; for tests and shutdown. While it
    // runs, inst() still answers with the root being torn down, whole until its stage is gone.
    static void ResetInstance();

    // Moves on whenever something the screen shows may have changed: an object's place, size,
    // look or text, a child added, removed or reordered, a controller's page. A window that has
    // drawn a revision needs no new frame until it moves on or something animates.
    std::uint64_t revision() const { return revision_; }
    // Whether a tween ran in the last frame (see TweenManager::animating).
    bool animating() const { return tweens_.animating(); }
    // Seconds of frame time until the toolkit next changes anything by itself (tweens, timers,
    // delayed calls, lists scrolling on their own): 0 while something moves, infinity when
    // nothing waits.
    float SecondsToNextEvent() const;
    // Moves the revision of the root on, if there is a root.
    static void Invalidate();

    GRoot();
    ~GRoot() override;

    ObjectType type() const override { return ObjectType::Root; }

    // Scales the design uniformly by the smaller of the two ratios; the root's own size is the
    // screen in design units, so one side matches the design and the other is at least as large.
    void SetContentScale(float designWidth, float designHeight, float screenWidth,
                         float screenHeight);
    void SetScreenSize(float screenWidth, float screenHeight) {
        SetContentScale(kDesignWidth, kDesignHeight, screenWidth, screenHeight);
    }
    float contentScaleFactor() const { return scaleX(); }
    Vec2 screenSize() const { return screenSize_; }

    // One frame of the toolkit: tweens, transitions, timers and delayed calls, then the objects
    // disposed meanwhile are destroyed.
    void Update(float dt);
    TweenManager& tweens() { return tweens_; }
    Timers& timers() { return timers_; }

    // A list scrolling by itself (held, gliding or springing back) moves in each frame until it
    // rests.
    void AddScroller(GList* list);

    void DeferDelete(std::unique_ptr<GObject> object);
    void FlushDisposed();

    // Touch input in global (screen) coordinates.
    void TouchBegin(int touchId, Vec2 position);
    void TouchMove(int touchId, Vec2 position);
    void TouchEnd(int touchId, Vec2 position);
    // Forgets every touch without clicks (focus loss).
    void CancelTouches();
    // One finger at a time, as the game plays: while a touch is down, another finger is ignored
    // from its down to its up. Off, every finger is followed on its own.
    bool singleTouch() const { return singleTouch_; }
    void singleTouch(bool value) { singleTouch_ = value; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Vec2 touchPosition() const { return lastTouch_; }
    // Keyboard and gamepad input: each key goes to the handlers, the one added last first, until
    // one takes it (returns true). A screen adds its handler while it is open and removes it by
    // the handle when it goes. Nav is false when no handler took the key.
    int AddNavHandler(std::function<bool(NavKey)> handler);
    void RemoveNavHandler(int handle);
    bool Nav(NavKey key);
    // Called at every touch down (a mouse press or a finger), before the touch goes anywhere: the
    // keys' focus hides while the player plays by touch. Removed by the handle.
    int AddTouchWatcher(std::function<void()> watcher);
    void RemoveTouchWatcher(int handle);
    // Playing with one switch, a touch anywhere is that switch: while the handler answers true
    // for a touch going down, it has taken the touch whole (no watcher, no object and no click
    // hear of it). None by default.
    void SetTouchSwitch(std::function<bool()> handler) { touchSwitch_ = std::move(handler); }
    // Hears every key before the handlers do (one-switch play restarts its wait at a choice).
    void SetNavWatcher(std::function<void(NavKey)> watcher) { navWatcher_ = std::move(watcher); }

    // The topmost visible, touchable object at a global point; nothing when the root is not
    // touchable or nothing is hit. Topmost is as drawn: a higher render layer is above every lower
    // one, and within a layer the later object in the tree is above.
    GObject* HitTest(Vec2 globalPosition);
    // Scrolling starts when a touch moves this far (design units); it then takes no click.
    static constexpr float kDragThreshold = 10;

    void SetSoundSink(std::shared_ptr<ISoundSink> sink);
    bool soundEnabled() const { return soundEnabled_; }
    void soundEnabled(bool value) { soundEnabled_ = value; }
    float soundVolume() const { return soundVolume_; }
    void soundVolume(float value) { soundVolume_ = value; }
    void PlayOneShotSound(const std::string& clip, float volumeScale = 1);
    // The same switch and volume for a clip that is already loaded.
    void PlayOneShotClip(const engine::AudioClipPtr& clip, float volumeScale = 1);
    void StopSounds();

    ITextMetrics& textMetrics() { return *textMetrics_; }
    const std::shared_ptr<ITextMetrics>& sharedTextMetrics() const { return textMetrics_; }
    void SetTextMetrics(std::shared_ptr<ITextMetrics> metrics);
    // Every text is laid out and drawn at its designed size times this (1 as designed; the player
    // may ask for larger text). Setting it lays out again every text in the tree; a text made
    // later is laid out at it from the start.
    float textScale() const { return textScale_; }
    void textScale(float value);
    // The high-contrast look: shapes darken, texts turn white with a black outline and shapes that
    // carry a look of their own for it draw that one (see HighContrast.h). Setting it redraws all.
    bool highContrast() const { return highContrast_; }
    void highContrast(bool value);

    // The names window code has asked for, by design (see WindowKit.h).
    RequiredNames& requiredNames() { return requiredNames_; }

    // Runs the events of one type on initiator and its ancestors, innermost first, until a
    // handler stops propagation.
    void Bubble(EventType type, GObject* initiator, const InputEvent& input);

  private:
    struct Touch {
        int id = 0;
        Vec2 begin;
        Vec2 last;
        GObject* target = nullptr;
        std::weak_ptr<void> targetToken;
        GList* scroller = nullptr;
        std::weak_ptr<void> scrollerToken;
        bool dragging = false;
    };
    Touch* FindTouch(int id);
    void CancelTouch(const Touch& touch);

    TweenManager tweens_;
    Timers timers_{tweens_};
    std::vector<std::unique_ptr<GObject>> disposed_;
    std::vector<Touch> touches_;
    std::vector<std::pair<int, std::function<bool(NavKey)>>> navHandlers_;
    int nextNavHandle_ = 1;
    std::vector<std::pair<int, std::function<void()>>> touchWatchers_;
    std::function<bool()> touchSwitch_;
    std::function<void(NavKey)> navWatcher_;
    std::vector<std::pair<GList*, std::weak_ptr<void>>> scrollers_;
    Vec2 lastTouch_;
    Vec2 screenSize_{kDesignWidth, kDesignHeight};
    std::shared_ptr<ISoundSink> sound_;
    bool singleTouch_ = true;
    bool soundEnabled_ = true;
    float soundVolume_ = 1;
    std::shared_ptr<ITextMetrics> textMetrics_;
    float textScale_ = 1;
    bool highContrast_ = false;
    RequiredNames requiredNames_;
    std::uint64_t revision_ = 1;
};

}  // namespace ui
