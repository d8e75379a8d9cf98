#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/Easing.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Types.h"

namespace ui {

class Controller;
class GObject;

enum class GearType { Display, XY, Size, Look, Text, Icon };
constexpr int kGearTypeCount = 6;

// The state a gear stores per page. Only the fields of the gear's kind are used.
struct GearState {
    Vec2 xy;
    Vec2 size;
    Vec2 scale{1, 1};
    float alpha = 1;
    float rotation = 0;
    bool grayed = false;
    bool touchable = true;
    std::string text;
};

// Binds one property group of an object to the page of a controller of the object's parent.
// Pages without a stored state use the default state (the object's state when the gear was bound).
// Code that changes a bound property while the controller shows a page updates that page's state,
// so switching away and back keeps what the code set.
//
// A position, size or look gear may tween between pages: with its tween flag set, a page change
// of an object on the interface root eases the numbers (position; size and scale; alpha and
// rotation) from where they are to the page's values over the gear's duration; grayed and
// touchable change at once. Off the root (while built) a page applies at once. Code that sets a
// geared property meanwhile wins: the gear's tween stops.
class Gear {
  public:
    static constexpr float kDefaultTweenDuration = 0.3f;

    Gear(GearType type, GObject* owner, Controller* controller);
    ~Gear();
    Gear(const Gear&) = delete;
    Gear& operator=(const Gear&) = delete;

    GearType type() const { return type_; }
    Controller* controller() const { return controller_; }

    // Display gears: the pages on which the object is shown.
    void SetDisplayPages(std::vector<int> pages) { displayPages_ = std::move(pages); }
    const std::vector<int>& displayPages() const { return displayPages_; }

    void SetState(int page, GearState state) { states_[page] = std::move(state); }
    void SetDefault(GearState state) { default_ = std::move(state); }
    const GearState* StateFor(int page) const;
    const GearState& defaultState() const { return default_; }

    // Applies the state of the controller's current page to the owner.
    void Apply();
    // Stores the owner's current state for the controller's current page.
    void UpdateState();
    // Whether the display gear lets the owner show on the current page.
    bool Shows() const;

    static GearState Capture(GearType type, const GObject& owner);

    // Display, text and icon gears ignore the flag.
    void SetTween(bool enabled, float duration = kDefaultTweenDuration,
                  EaseType ease = EaseType::QuadOut, float delay = 0);
    bool tween() const { return tween_; }
    float tweenDuration() const { return tweenDuration_; }
    float tweenDelay() const { return tweenDelay_; }
    EaseType tweenEase() const { return tweenEase_; }
    bool tweening() const { return tweener_.running(); }

  private:
    bool Tweens() const;
    // The numbers a tween eases for this gear's kind.
    TweenValue Numbers(const GearState& s) const;
    TweenValue CurrentNumbers() const;
    void ApplyNumbers(const TweenValue& v);

    GearType type_;
    GObject* owner_;
    Controller* controller_;
    std::vector<int> displayPages_;
    std::map<int, GearState> states_;
    GearState default_;
    bool tween_ = false;
    float tweenDuration_ = kDefaultTweenDuration;
    float tweenDelay_ = 0;
    EaseType tweenEase_ = EaseType::QuadOut;
    TweenHandle tweener_;
};

}  // namespace ui
