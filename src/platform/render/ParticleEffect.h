#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Affine.h"
#include "platform/render/Rgba.h"

namespace render {

class Canvas;

// One emitter of an effect, as read from assets/Effect/<name>.json. Distances are design pixels
// at scale 1, times in seconds, angles in degrees (0 points right, 90 down).
struct EmitterDef {
    std::string name;
    float duration = 1;  // how long it emits; a looping emitter starts over
    bool loop = false;
    float rate = 0;  // particles per second while emitting
    struct Burst {
        float time = 0;
        int count = 0;
    };
    std::vector<Burst> bursts;
    int maxParticles = 100;
    float lifetime[2] = {0.5f, 1.f};
    float speed[2] = {50, 100};
    float angle[2] = {0, 360};
    float size[2] = {8, 12};
    float sizeEnd = 1;  // size at the end of life as a factor of the start size
    float spin[2] = {0, 0};
    float gravity[2] = {0, 0};
    float drag = 0;           // fraction of the speed lost per second
    float shapeRadius = 0;    // particles start on a disc of this radius
    bool worldSpace = false;  // particles stay where they were born when the emitter moves
    Rgba colorStart;
    Rgba colorEnd{255, 255, 255, 0};
    bool additive = false;
    int sprite = 1;  // 0 square, 1 soft dot, 2 spark
};

struct TrailDef {
    float time = 0.3f;  // seconds a point of the trail lives
    float width = 8;
    float widthEnd = 0;
    float minDistance = 2;
    Rgba colorStart;
    Rgba colorEnd{255, 255, 255, 0};
    bool additive = true;
};

struct EffectDef {
    std::string name;
    std::vector<EmitterDef> systems;
    std::optional<TrailDef> trail;

    // Logs an error naming the file and the fault, and yields none, for a missing or malformed
    // definition.
    static std::shared_ptr<const EffectDef> Load(const std::string& path);
    static std::shared_ptr<const EffectDef> Parse(const std::string& text, const std::string& name);
};

class ParticleSystem {
  public:
    struct Particle {
        float x, y;  // world (design) coordinates, or the emitter's when it is local
        float vx, vy;
        float age, life;
        float size;
        float rotation, spin;
        float gx, gy;
    };

    explicit ParticleSystem(const EmitterDef& def) : def_(&def) {}
    const EmitterDef& def() const { return *def_; }

    void Play();
    // Stops emitting; the living particles finish unless clear is set.
    void Stop(bool clear = false);
    bool isPlaying() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // emitter is the emitter's transform into design space at this frame.
    void Update(float dt, const Affine& emitter);
    void AppendGeometry(const Affine& emitter, std::vector<struct Vertex>& vertices,
                        std::vector<int>& indices) const;
    // Round sprites need no rotation and are drawn as copies; squares as rotated quads.
    void Draw(Canvas& canvas, const Affine& emitter) const;
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    void Emit(int count, const Affine& emitter);

    const EmitterDef* def_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float time_ = 0;
    float carry_ = 0;
    size_t nextBurst_ = 0;
};

// A ribbon behind a moving object: points are dropped as it moves and fade out over their time.
class TrailRenderer {
  public:
    explicit TrailRenderer(const TrailDef& def) : def_(&def) {}
    void Clear() { points_.clear(); }
    void emitting(bool value) { emitting_ = value; }
    bool emitting() const { return emitting_; }
    void Update(float dt, float x, float y, float scale);
    void AppendGeometry(std::vector<struct Vertex>& vertices, std::vector<int>& indices) const;
    // The trail as a row of soft dots, for targets that blend sprites fastest.
    void DrawStamps(Canvas& canvas) const;
    int pointCount() const { return static_cast<int>(points_.size()); }

  private:
    struct Point {
        float x, y, age;
    };
    const TrailDef* def_;
    std::vector<Point> points_;
    bool emitting_ = true;
    float scale_ = 1;
};

// An instance of an effect: its particle systems and trail, placed by a transform. The owner
// (a pooled effect, a UI object) updates it every frame with its place in design space.
class ParticleEffect {
  public:
    explicit ParticleEffect(std::shared_ptr<const EffectDef> def);

    const EffectDef& def() const { return *def_; }
    void Play();
    void Stop(bool clear = false);
    bool isPlaying() const;
    bool IsAlive() const;
    // Whether it shows anything that changes by itself: particles or a trail of at least two
    // points (a trail's lone head draws nothing and only follows its object).
    bool Animating() const;
    std::vector<ParticleSystem>& systems() { return systems_; }
    TrailRenderer* trail() { return trail_ ? &*trail_ : nullptr; }

    // Position and scale in the parent's space; the parent's transform comes with each update.
    void SetPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }
    float x() const { return x_; }
    float y() const { return y_; }
    void SetScale(float s) { SetScale(s, s); }
    // A scale of its own along each axis.
    void SetScale(float sx, float sy) {
        scale_ = sx;
        scaleY_ = sy;
    }
    float scale() const { return scale_; }
    float scaleY() const { return scaleY_; }

    void Update(float dt, const Affine& parent);
    void Draw(Canvas& canvas) const;
    Affine Transform() const {
        return parent_ * Affine::Translate(x_, y_) * Affine::Scale(scale_, scaleY_);
    }

  private:
    std::shared_ptr<const EffectDef> def_;
    std::vector<ParticleSystem> systems_;
    std::optional<TrailRenderer> trail_;
    float x_ = 0, y_ = 0, scale_ = 1, scaleY_ = 1;
    Affine parent_;
};

}  // namespace render
