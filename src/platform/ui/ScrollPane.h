#pragma once

namespace ui {

// The motion of a scrolled view along its one axis. Position 0 shows the start of the content and
// limit() its end. A drag moves the content with the finger, with growing resistance past either
// end; released with speed it glides on and slows down; past an end it springs back to it. Frames
// of any length give the same path (the motion is stepped in short fixed pieces).
class ScrollPane {
  public:
    // Glides lose this share of their speed per second as e^(-rate * t).
    static constexpr float kDecelerationRate = 2.0f;
    // Slower releases do not glide; slower motion comes to rest.
    static constexpr float kMinFlingSpeed = 100;
    // A finger that rested this long (seconds) before it left does not fling.
    static constexpr float kStillTime = 0.05f;
    static constexpr float kRestSpeed = 8;
    static constexpr float kMaxSpeed = 8000;
    // How fast a view past an end returns (a critically damped spring, per second).
    static constexpr float kSpringRate = 12;
    // Past an end a drag moves the view by at most this share of the view's size.
    static constexpr float kStretch = 0.55f;

    // The content's end (content size less view size, at least 0) and the view's size.
    void SetRange(float limit, float view);
    float limit() const { return limit_; }
    float position() const { return position_; }
    // Puts the view at a place within the range and stops every motion.
    void SetPosition(float position);

    // A finger is on the view: motion stops. Returns whether it was moving fast enough that the
    // touch only stops it (it is then no tap).
    bool Hold();
    // The finger moved the content by delta (positive shows more of the end).
    void DragBy(float delta);
    // The finger left: with fling the view glides on at the finger's speed; past an end it springs
    // back.
    void Release(bool fling);
    bool dragging() const { return dragging_; }
    // Gliding or springing back.
    bool moving() const { return free_; }
    bool active() const { return dragging_ || moving(); }
    float velocity() const { return velocity_; }

    // One frame: while dragging it measures the finger's speed, otherwise it moves the view.
    // Returns whether the pane is still active.
    bool Update(float dt);

  private:
    bool OutOfRange() const { return position_ < 0 || position_ > limit_; }
    // The view's place for a finger place (the stretch past the ends) and back.
    float Stretched(float raw) const;
    float Unstretched(float position) const;
    void Step(float h);

    float limit_ = 0;
    float view_ = 0;
    float position_ = 0;
    float velocity_ = 0;
    // While dragging: where the finger would have put the view without resistance, the movement
    // since the last frame, the last frame's length and how long the finger has rested.
    bool dragging_ = false;
    // Moving by itself since a release, until it rests.
    bool free_ = false;
    float raw_ = 0;
    float pending_ = 0;
    float lastDt_ = 0;
    float still_ = 0;
};

}  // namespace ui
