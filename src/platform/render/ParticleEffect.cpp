/*
 * Reads particle effects from JSON, simulates their particles and trails and hands them to a
 * Canvas as triangles or sprites. Load checks and reads the file, and Parse builds the shared
 * definition; the helpers report faults by throwing, and Parse turns that into a log line and a
 * null result. ParticleEffect holds the definition, and its systems and trail keep pointers into
 * it. A system emits only after Play, while a trail emits from the start. Update comes before Draw
 * in a frame, since it stores the parent transform that Draw places everything with.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/Canvas.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Equal ends return at once, so a fixed value takes nothing from the cosmetic random sequence.
float Between(const float (&range)[2]) {
    return range[0] == range[1] ? range[0] : engine::Random::Cosmetic().Range(range[0], range[1]);
}

// The largest rate an emitter is read with: far more than maxParticles can hold.
constexpr double kMaxRate = 100000;
// Bounds maxParticles as well as each burst count, so one system adds at most 40000 vertices and
// 60000 indices to a draw.
constexpr int kMaxParticles = 10000;

// The exception ends in the catch of Parse, which drops the whole definition. Being noreturn, it
// lets callers use the checked value right after the call.
[[noreturn]] void Refuse(const char* key, const char* what) {
    throw std::runtime_error(std::string("\"") + key + "\" must be " + what);
}

// Members read from a definition: an absent one keeps its default; one of the wrong kind, or a
// number that does not fit, refuses the definition with an error naming it.
const nlohmann::json* Member(const nlohmann::json& j, const char* key) {
    // The pointer leads into the document and is good only while that lives. A member written as
    // null is found like any other, so it meets the type check of the caller instead of taking the
    // default.
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

float Float(const nlohmann::json& j, const char* key, float fallback) {
    const auto* v = Member(j, key);
    if (v == nullptr) {
        return fallback;
    }
    const auto f = engine::JsonFloat(*v);
    if (!f) {
        Refuse(key, "a number");
    }
    return *f;
}

Rgba Colour(const nlohmann::json& j, const char* key, Rgba fallback) {
    const auto* v = Member(j, key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_string()) {
        Refuse(key, "a colour \"#aarrggbb\" or \"#rrggbb\"");
    }
    // Text that does not parse as a colour gives the fallback; only a value that is not text
    // refuses the definition.
    return Rgba::Parse(v->get<std::string>()).value_or(fallback);
}

bool Bool(const nlohmann::json& j, const char* key, bool fallback) {
    const auto* v = Member(j, key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_boolean()) {
        Refuse(key, "true or false");
    }
    return v->get<bool>();
}

std::string Text(const nlohmann::json& j, const char* key, std::string fallback) {
    const auto* v = Member(j, key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_string()) {
        Refuse(key, "text");
    }
    return v->get<std::string>();
}

// Counts and rates are clamped into what an emitter can use; a value outside is one error
// naming the file, and the nearest bound is used.
double Clamped(const nlohmann::json& j, const char* key, double fallback, double lo, double hi,
               const std::string& file) {
    const auto* v = Member(j, key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_number()) {
        Refuse(key, "a number");
    }
    const double d = v->get<double>();
    const double c = std::clamp(d, lo, hi);
    if (c != d) {
        // A stream prints a bound of 10000 as "10000", where std::to_string on a double would add
        // six zeros after the point.
        std::ostringstream bound;
        bound << c;
        engine::Log::Error("Effect: " + file + ": \"" + key + "\" " + v->dump() +
                           " is out of range; " + bound.str() + " is used");
    }
    return c;
}

// Clamped does the type check and logs a value out of range, so the conversion starts from a
// number already within the bounds: a maxParticles of 20000 is logged once and becomes 10000.
int ClampedCount(const nlohmann::json& j, const char* key, int fallback, int lo, int hi,
                 const std::string& file) {
    return engine::ClampToInteger<int>(Clamped(j, key, fallback, lo, hi, file), lo, hi);
}

// An absent member leaves the defaults in place. A single number fills both ends, so a speed of 80
// becomes {80, 80} and every particle gets exactly that.
void ReadRange(const nlohmann::json& j, const char* key, float (&out)[2]) {
    const auto* v = Member(j, key);
    if (v == nullptr) {
        return;
    }
    if (const auto f = engine::JsonFloat(*v)) {
        out[0] = out[1] = *f;
        return;
    }
    if (v->is_array() && v->size() == 2) {
        const auto lo = engine::JsonFloat((*v)[0]);
        const auto hi = engine::JsonFloat((*v)[1]);
        // Both ends must be numbers before either is stored; otherwise control falls through to
        // the refusal.
        if (lo && hi) {
            out[0] = *lo;
            out[1] = *hi;
            return;
        }
    }
    Refuse(key, "a number or [min, max]");
}

// Hands back the same reference it was given, so the argument must outlive the result.
const nlohmann::json& Object(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) {
        throw std::runtime_error(std::string(what) + " must be an object");
    }
    return j;
}

// The subtraction is done in int and may be negative. With t within 0 to 1, which the callers
// ensure by clamping, the result lies between a and b and the cast cannot wrap: 255 to 0 at t =
// 0.25 gives 191.
std::uint8_t Mix8(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

Rgba MixColor(Rgba a, Rgba b, float t) {
    return {Mix8(a.r, b.r, t), Mix8(a.g, b.g, t), Mix8(a.b, b.b, t), Mix8(a.a, b.a, t)};
}

}  // namespace

std::shared_ptr<const EffectDef> EffectDef::Load(const std::string& path) {
    // A definition is a few hundred bytes; a file far larger is refused unread.
    constexpr std::uintmax_t kMaxBytes = 1024 * 1024;
    std::error_code ec;
    // A failed size query returns the largest possible value, so the error code is tested first. A
    // missing file then passes on to the open below, which reports it as not found.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxBytes) {
        engine::Log::Error("Effect: " + path + " is larger than " + std::to_string(kMaxBytes) +
                           " bytes");
        return nullptr;
    }
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("Effect: definition not found: " + path);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The path serves as the name in error messages and as the effect's own name when the
    // definition has none.
    return Parse(ss.str(), path);
}

// Works all or nothing: a fault in any system or in the trail discards what was read before it, so
// a caller gets a complete definition or null.
std::shared_ptr<const EffectDef> EffectDef::Parse(const std::string& text,
                                                  const std::string& name) {
    try {
        // Kept in a named variable because j and the pointers from Member refer into it until the
        // end of the block.
        const auto parsed = nlohmann::json::parse(text);
        const auto& j = Object(parsed, "the definition");
        auto def = std::make_shared<EffectDef>();
        def->name = Text(j, "name", name);
        const auto* systems = Member(j, "systems");
        if (systems == nullptr || !systems->is_array()) {
            Refuse("systems", "a list");
        }
        for (const auto& entry : *systems) {
            const auto& s = Object(entry, "a system");
            // Starts with the defaults of EmitterDef; passing each field as its own fallback keeps
            // them for absent members.
            EmitterDef e;
            e.name = Text(s, "name", "");
            e.duration = Float(s, "duration", e.duration);
            e.loop = Bool(s, "loop", e.loop);
            e.rate = static_cast<float>(Clamped(s, "rate", e.rate, 0, kMaxRate, name));
            e.maxParticles =
                ClampedCount(s, "maxParticles", e.maxParticles, 1, kMaxParticles, name);
            if (const auto* bursts = Member(s, "bursts")) {
                if (!bursts->is_array()) {
                    Refuse("bursts", "a list");
                }
                for (const auto& b : *bursts) {
                    Object(b, "a burst");
                    e.bursts.push_back({Float(b, "time", 0.f),
                                        ClampedCount(b, "count", 0, 0, kMaxParticles, name)});
                }
                // Update walks the bursts with an index that only moves forward, so an early burst
                // listed after a later one would otherwise come out late.
                std::sort(e.bursts.begin(), e.bursts.end(),
                          [](const auto& a, const auto& b) { return a.time < b.time; });
            }
            ReadRange(s, "lifetime", e.lifetime);
            ReadRange(s, "speed", e.speed);
            ReadRange(s, "angle", e.angle);
            ReadRange(s, "size", e.size);
            ReadRange(s, "spin", e.spin);
            if (const auto* g = Member(s, "gravity")) {
                // A wrong shape and a wrong element both end as an empty optional, so the single
                // test below covers them.
                const auto x =
                    g->is_array() && g->size() == 2 ? engine::JsonFloat((*g)[0]) : std::nullopt;
                const auto y =
                    g->is_array() && g->size() == 2 ? engine::JsonFloat((*g)[1]) : std::nullopt;
                if (!x || !y) {
                    Refuse("gravity", "[x, y]");
                }
                e.gravity[0] = *x;
                e.gravity[1] = *y;
            }
            e.sizeEnd = Float(s, "sizeEnd", e.sizeEnd);
            e.drag = Float(s, "drag", e.drag);
            e.shapeRadius = Float(s, "shapeRadius", e.shapeRadius);
            // Any text other than "world" means local.
            e.worldSpace = Text(s, "space", "local") == "world";
            e.colorStart = Colour(s, "colorStart", e.colorStart);
            e.colorEnd = Colour(s, "colorEnd", e.colorEnd);
            e.additive = Bool(s, "additive", e.additive);
            const std::string sprite = Text(s, "sprite", "dot");
            // Unknown names fall back to the soft dot, sprite 1.
            e.sprite = sprite == "square" ? 0 : sprite == "spark" ? 2 : 1;
            // LookOf divides the age by the lifetime, and Between can return either end, so both
            // must be above zero.
            if (e.lifetime[0] <= 0 || e.lifetime[1] <= 0) {
                throw std::runtime_error("\"lifetime\" must be above 0");
            }
            def->systems.push_back(std::move(e));
        }
        if (const auto* trail = Member(j, "trail")) {
            const auto& t = Object(*trail, "\"trail\"");
            TrailDef tr;
            // Drawing divides by this time, so the floor keeps the quotient finite.
            tr.time = std::max(0.01f, Float(t, "time", tr.time));
            tr.width = Float(t, "width", tr.width);
            tr.widthEnd = Float(t, "widthEnd", tr.widthEnd);
            tr.minDistance = std::max(0.1f, Float(t, "minDistance", tr.minDistance));
            tr.colorStart = Colour(t, "colorStart", tr.colorStart);
            tr.colorEnd = Colour(t, "colorEnd", tr.colorEnd);
            tr.additive = Bool(t, "additive", tr.additive);
            def->trail = tr;
        }
        return def;
    } catch (const std::exception& ex) {
        engine::Log::Error("Effect: malformed definition " + name + ": " + ex.what());
        return nullptr;
    }
}

// Restarts the emission clock, the fractional carry and the bursts, but keeps particles still
// alive from an earlier run.
void ParticleSystem::Play() {
    emitting_ = true;
    time_ = 0;
    carry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        particles_.clear();
    }
}

// Stops at maxParticles; births that find no room are dropped, not saved for a later frame.
void ParticleSystem::Emit(int count, const Affine& emitter) {
    const EmitterDef& d = *def_;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < d.maxParticles; ++i) {
        Particle p{};
        const float a = Between(d.angle) * kPi / 180.f;
        const float sp = Between(d.speed);
        float ox = 0;
        float oy = 0;
        if (d.shapeRadius > 0) {
            // The square root spreads births evenly over the disc's area instead of crowding the
            // centre: a value of 0.25 gives half the radius, and the circle inside that holds a
            // quarter of the area.
            const float r = d.shapeRadius * std::sqrt(engine::Random::Cosmetic().Value());
            const float t = engine::Random::Cosmetic().Range(0.f, 2.f * kPi);
            ox = std::cos(t) * r;
            oy = std::sin(t) * r;
        }
        p.vx = std::cos(a) * sp;
        p.vy = std::sin(a) * sp;
        // Gravity is kept per particle because a world-space one is scaled by its emitter at birth
        // and must not change with it later.
        p.gx = d.gravity[0];
        p.gy = d.gravity[1];
        p.size = Between(d.size);
        if (d.worldSpace) {
            // Born where the emitter is now, in design space, with the emitter's scale along
            // each axis.
            const auto pos = emitter.Apply(ox, oy);
            const float sx = emitter.ScaleX();
            const float sy = emitter.ScaleY();
            p.x = pos.x;
            p.y = pos.y;
            p.vx *= sx;
            p.vy *= sy;
            p.gx *= sx;
            p.gy *= sy;
            // Size is a single number, so it takes the scale along x, as LookOf does for local
            // particles.
            p.size *= sx;
        } else {
            p.x = ox;
            p.y = oy;
        }
        p.life = Between(d.lifetime);
        p.rotation = engine::Random::Cosmetic().Range(0.f, 360.f);
        p.spin = Between(d.spin);
        particles_.push_back(p);
    }
}

// Living particles move and expire before new ones are born. That frees places under maxParticles,
// and a newborn is first drawn at age 0, where it was emitted.
void ParticleSystem::Update(float dt, const Affine& emitter) {
    if (dt < 0) {
        return;
    }
    const EmitterDef& d = *def_;
    // With drag 2 a step of 0.1 s keeps 0.8 of the velocity. A step of 0.6 s would give -0.2, and
    // the lower clamp stops the particle there instead of reversing it.
    const float drag = std::clamp(1.f - d.drag * dt, 0.f, 1.f);
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes first and the position then uses the new velocity, so gravity already
        // shows in the same step.
        p.vx = p.vx * drag + p.gx * dt;
        p.vy = p.vy * drag + p.gy * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.rotation += p.spin * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (!emitting_) {
        return;
    }
    const float before = time_;
    time_ += dt;
    while (nextBurst_ < d.bursts.size() && d.bursts[nextBurst_].time <= time_) {
        if (d.bursts[nextBurst_].time >= before || before == 0) {
            Emit(d.bursts[nextBurst_].count, emitter);
        }
        ++nextBurst_;
    }
    if (d.rate > 0) {
        // Only the part of the frame within the duration counts: from 0.95 s with a step of 0.1 s
        // and a duration of 1 s, that is 0.05 s. Fractions carry over, so a rate of 30 at 60
        // frames a second adds 0.5 a frame and yields one particle every second frame.
        carry_ += d.rate * (std::min(time_, d.duration) - std::min(before, d.duration));
        // A long frame can carry more than the emitter holds; the surplus is dropped.
        const float whole = std::floor(carry_);
        carry_ -= whole;
        Emit(engine::ClampToInteger<int>(whole, 0, d.maxParticles), emitter);
    }
    if (time_ >= d.duration) {
        if (d.loop) {
            // The lower bound keeps a duration of zero from making fmod return NaN, which would
            // then stay in the clock.
            time_ = std::fmod(time_, std::max(d.duration, 0.001f));
            nextBurst_ = 0;
            while (nextBurst_ < d.bursts.size() && d.bursts[nextBurst_].time < time_) {
                ++nextBurst_;
            }
        } else {
            emitting_ = false;
        }
    }
}

namespace {

// Where and how a particle shows at its age: its colour and size along its life, and its place in
// the world (particles that are not in world space move and scale with their emitter).
struct ParticleLook {
    float x, y, size;
    Rgba color;
};

// Both ways of drawing take their values from here, so squares and sprites age alike. The size
// runs linearly to sizeEnd: with 0.5 a particle at half its life shows at 0.75 of its start size.
// Local particles use the emitter's transform at drawing time, not the one at birth.
ParticleLook LookOf(const EmitterDef& d, const ParticleSystem::Particle& p, const Affine& emitter) {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    ParticleLook look{p.x, p.y, p.size * (1.f + (d.sizeEnd - 1.f) * t),
                      MixColor(d.colorStart, d.colorEnd, t)};
    if (!d.worldSpace) {
        const auto w = emitter.Apply(p.x, p.y);
        look.x = w.x;
        look.y = w.y;
        look.size *= emitter.ScaleX();
    }
    return look;
}

}  // namespace

// Adds to the lists without clearing them, four vertices and six indices for each particle that is
// not fully transparent.
void ParticleSystem::AppendGeometry(const Affine& emitter, std::vector<Vertex>& vertices,
                                    std::vector<int>& indices) const {
    const EmitterDef& d = *def_;
    for (const auto& p : particles_) {
        const ParticleLook look = LookOf(d, p, emitter);
        const Rgba c = look.color;
        if (c.a == 0) {
            continue;
        }
        const float half = look.size * 0.5f;
        const float cx = look.x;
        const float cy = look.y;
        const float r = p.rotation * kPi / 180.f;
        // (ux, uy) is half the square's side along its turned x axis, and (-uy, ux) the same along
        // its y axis; each corner is the centre plus or minus both. Size 10 without rotation puts
        // the corners 5 to each side.
        const float ux = std::cos(r) * half;
        const float uy = std::sin(r) * half;
        // Indices count from what the list already holds, so earlier geometry in it stays valid.
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({cx - ux + uy, cy - uy - ux, c, 0, 0});
        vertices.push_back({cx + ux + uy, cy + uy - ux, c, 1, 0});
        vertices.push_back({cx + ux - uy, cy + uy + ux, c, 1, 1});
        vertices.push_back({cx - ux - uy, cy - uy + ux, c, 0, 1});
        for (int k : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(base + k);
        }
    }
}

void ParticleSystem::Draw(Canvas& canvas, const Affine& emitter) const {
    const EmitterDef& d = *def_;
    if (d.sprite == 0) {
        // The buffers belong to the canvas and are reused, so they must be cleared before filling
        // and their contents not relied on after this draw.
        std::vector<Vertex>& v = canvas.scratch().vertices;
        std::vector<int>& idx = canvas.scratch().indices;
        v.clear();
        idx.clear();
        AppendGeometry(emitter, v, idx);
        canvas.DrawTriangles(Canvas::Sprite::None, v, idx, d.additive);
        return;
    }
    // Sprite numbers 1 and 2 are passed on as enum values, so EmitterDef::sprite and
    // Canvas::Sprite must keep the same numbering.
    const auto sprite = static_cast<Canvas::Sprite>(d.sprite);
    for (const auto& p : particles_) {
        const ParticleLook look = LookOf(d, p, emitter);
        canvas.DrawSprite(sprite, look.x, look.y, look.size, look.color, d.additive);
    }
}

void TrailRenderer::Update(float dt, float x, float y, float scale) {
    scale_ = scale;
    // Points age even when emitting is off, which is how a trail that was switched off fades away.
    for (auto& p : points_) {
        p.age += dt;
    }
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [this](const Point& p) { return p.age >= def_->time; }),
                  points_.end());
    if (!emitting_) {
        return;
    }
    if (points_.empty() || std::hypot(points_.back().x - x, points_.back().y - y) >=
                               def_->minDistance * std::max(scale, 0.01f)) {
        points_.push_back({x, y, 0});
    } else {
        // The head follows the object between drops.
        points_.back().x = x;
        points_.back().y = y;
        points_.back().age = 0;
    }
}

// Puts two vertices at each point, one to either side of the path, and joins neighbouring pairs
// into quads. A lone point has no direction and adds nothing.
void TrailRenderer::AppendGeometry(std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    if (points_.size() < 2) {
        return;
    }
    const int first = static_cast<int>(vertices.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        const Point& p = points_[i];
        // An inner point takes its direction from the neighbours on both sides, which smooths the
        // bends; the first and last stand in for the neighbour they lack.
        const Point& a = points_[i == 0 ? 0 : i - 1];
        const Point& b = points_[i + 1 < points_.size() ? i + 1 : i];
        float nx = -(b.y - a.y);
        float ny = b.x - a.x;
        const float len = std::hypot(nx, ny);
        // Neighbours at the same place give no direction. The normal then stays zero and both
        // vertices fall on the point, without a division by zero.
        if (len > 0) {
            nx /= len;
            ny /= len;
        }
        // Age 0 is the head (full width and colour), the tail fades.
        const float t = std::clamp(p.age / def_->time, 0.f, 1.f);
        // Half the width, since each vertex lies that far from the path: width 8 going to 0 is 4
        // at half the time, so 2 to each side at scale 1.
        const float w = (def_->width + (def_->widthEnd - def_->width) * t) * 0.5f * scale_;
        const Rgba c = MixColor(def_->colorStart, def_->colorEnd, t);
        vertices.push_back({p.x + nx * w, p.y + ny * w, c, 0.5f, 0});
        vertices.push_back({p.x - nx * w, p.y - ny * w, c, 0.5f, 1});
    }
    for (int i = 0; i + 1 < static_cast<int>(points_.size()); ++i) {
        // Point i owns vertices first + 2i and the one after it. With first = 0 the first segment
        // becomes the triangles 0, 1, 3 and 0, 3, 2.
        const int k = first + 2 * i;
        for (int v : {k, k + 1, k + 3, k, k + 3, k + 2}) {
            indices.push_back(v);
        }
    }
}

void TrailRenderer::DrawStamps(Canvas& canvas) const {
    if (points_.size() < 2) {
        return;
    }
    for (size_t i = 1; i < points_.size(); ++i) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        const float t0 = std::clamp(a.age / def_->time, 0.f, 1.f);
        const float t1 = std::clamp(b.age / def_->time, 0.f, 1.f);
        const float w0 = (def_->width + (def_->widthEnd - def_->width) * t0) * scale_;
        const float w1 = (def_->width + (def_->widthEnd - def_->width) * t1) * scale_;
        // Dots a third of their width apart read as a continuous ribbon.
        const float spacing = std::max(1.f, std::min(w0, w1) / 3.f);
        // A segment 40 long between widths of 12 has a spacing of 4 and gets 10 dots, at f = 0 to
        // 0.9. Its end is left to the next segment, so a shared point is not stamped twice. Even a
        // segment without length gets one dot.
        const int steps = engine::ClampToInteger<int>(len / spacing, 1, 100000);
        for (int k = 0; k < steps; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(steps);
            const float w = w0 + (w1 - w0) * f;
            // Skipping these also keeps w away from zero in the division below.
            if (w < 0.5f) {
                continue;
            }
            const Rgba c = MixColor(def_->colorStart, def_->colorEnd, t0 + (t1 - t0) * f);
            // Overlapping dots add up; each carries a share of the colour.
            Rgba share = c;
            // At a spacing of a third of the width an alpha of 200 becomes 80. Narrow dots are
            // spaced wider for their size and get a larger share, so the cap keeps the cast within
            // a byte.
            share.a = static_cast<std::uint8_t>(std::min(255.f, c.a * 1.2f * spacing / w));
            canvas.DrawSprite(Canvas::Sprite::SoftDot, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f,
                              w, share, def_->additive);
        }
    }
}

// The definition must not be null, so check the result of Load or Parse first. Systems and trail
// point into it, and def_ keeps it alive for them.
ParticleEffect::ParticleEffect(std::shared_ptr<const EffectDef> def) : def_(std::move(def)) {
    for (const auto& e : def_->systems) {
        systems_.emplace_back(e);
    }
    if (def_->trail) {
        trail_.emplace(*def_->trail);
    }
}

void ParticleEffect::Play() {
    for (auto& s : systems_) {
        s.Play();
    }
}

// Reaches only the particle systems, even with clear; the trail is switched off or emptied through
// trail().
void ParticleEffect::Stop(bool clear) {
    for (auto& s : systems_) {
        s.Stop(clear);
    }
}

bool ParticleEffect::isPlaying() const {
    return std::any_of(systems_.begin(), systems_.end(),
                       [](const ParticleSystem& s) { return s.isPlaying(); });
}

// A single trail point is enough here, so an effect whose trail still emits stays alive after its
// particles are gone.
bool ParticleEffect::IsAlive() const {
    return std::any_of(systems_.begin(), systems_.end(),
                       [](const ParticleSystem& s) { return s.IsAlive(); }) ||
           (trail_ && trail_->pointCount() > 0);
}

bool ParticleEffect::Animating() const {
    return std::any_of(systems_.begin(), systems_.end(),
                       [](const ParticleSystem& s) { return s.IsAlive(); }) ||
           (trail_ && trail_->pointCount() >= 2);
}

void ParticleEffect::Update(float dt, const Affine& parent) {
    // Stored first because Transform() multiplies by it; otherwise this frame would use the
    // previous parent.
    parent_ = parent;
    const Affine m = Transform();
    for (auto& s : systems_) {
        s.Update(dt, m);
    }
    if (trail_) {
        // The trail follows the effect's origin in design space, so its points stay behind when
        // the effect moves.
        const auto p = m.Apply(0, 0);
        trail_->Update(dt, p.x, p.y, m.ScaleX());
    }
}

// The trail goes first so that particles appear on top of it. Its triangles must also be handed
// over before the systems draw, since square ones clear and refill the same scratch buffers.
void ParticleEffect::Draw(Canvas& canvas) const {
    if (trail_ && canvas.HasDirectTarget()) {
        trail_->DrawStamps(canvas);
    } else if (trail_) {
        std::vector<Vertex>& v = canvas.scratch().vertices;
        std::vector<int>& idx = canvas.scratch().indices;
        v.clear();
        idx.clear();
        trail_->AppendGeometry(v, idx);
        canvas.DrawTriangles(Canvas::Sprite::None, v, idx, def_->trail->additive);
    }
    const Affine m = Transform();
    for (const auto& s : systems_) {
        s.Draw(canvas, m);
    }
}

}  // namespace render
