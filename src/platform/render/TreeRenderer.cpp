#include "platform/render/TreeRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/Effects.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/HighContrast.h"
#include "platform/ui/UIPackage.h"

namespace render {

namespace {

// A drawing step collected from the tree: layers are drawn in order, and within a layer the
// steps keep the tree's order.
struct Step {
    int layer;
    int order;
    const ui::GObject* object;
    // Null for a step that draws the object itself; otherwise only the effect is drawn.
    const EffectInstance* effect;
    float alpha;
    bool grayed;
    // The clip rectangle in design space (w < 0: none).
    float clip[4];
};

// Whether DrawStep draws anything for an object of this type; containers only hold what draws.
// Steps are collected for these alone: a step that draws nothing damages nothing either.
constexpr bool DrawsItself(ui::ObjectType type) {
    switch (type) {
        case ui::ObjectType::Graph:
        case ui::ObjectType::Image:
        case ui::ObjectType::Loader:
        case ui::ObjectType::Text:
        case ui::ObjectType::RichText:
            return true;
        default:
            return false;
    }
}

// The object as a container, by its type: every component's type is one of these.
const ui::GComponent* AsComponent(const ui::GObject& o) {
    switch (o.type()) {
        case ui::ObjectType::Component:
        case ui::ObjectType::Button:
        case ui::ObjectType::ProgressBar:
        case ui::ObjectType::List:
        case ui::ObjectType::Root:
            return static_cast<const ui::GComponent*>(&o);
        default:
            return nullptr;
    }
}

struct Collector {
    std::vector<Step> steps;
    // The live effects by the object they are parented to (sorted by it, each object's in the
    // order they were made), and those drawn over everything; kept between frames.
    struct Parented {
        const ui::GObject* parent;
        const EffectInstance* effect;
        int order;
    };
    std::vector<Parented> effects;
    std::vector<const EffectInstance*> rootEffects;
    int order = 0;

    void Visit(const ui::GObject& o, float parentAlpha, bool parentGrayed, const float* clip) {
        if (!o.internalVisible() || o.isDisposed()) {
            return;
        }
        const float alpha = parentAlpha * o.alpha();
        if (alpha <= 0.001f) {
            return;
        }
        const bool grayed = parentGrayed || o.grayed();
        float ownClip[4] = {clip[0], clip[1], clip[2], clip[3]};
        if (DrawsItself(o.type())) {
            steps.push_back({o.renderLayer(),
                             order++,
                             &o,
                             nullptr,
                             alpha,
                             grayed,
                             {clip[0], clip[1], clip[2], clip[3]}});
        }
        if (const ui::GComponent* com = AsComponent(o)) {
            if (com->clipping()) {
                const ui::Rect r = o.TransformRect({0, 0, o.width(), o.height()}, nullptr);
                float x0 = r.x;
                float y0 = r.y;
                float x1 = r.x + r.width;
                float y1 = r.y + r.height;
                if (clip[2] >= 0) {
                    x0 = std::max(x0, clip[0]);
                    y0 = std::max(y0, clip[1]);
                    x1 = std::min(x1, clip[0] + clip[2]);
                    y1 = std::min(y1, clip[1] + clip[3]);
                }
                ownClip[0] = x0;
                ownClip[1] = y0;
                ownClip[2] = std::max(0.f, x1 - x0);
                ownClip[3] = std::max(0.f, y1 - y0);
            }
            for (const auto& child : com->children()) {
                Visit(*child, alpha, grayed, ownClip);
            }
        }
        // Effects parented here draw after the object's own subtree, at its layer.
        if (effects.empty()) {
            return;
        }
        auto it = std::lower_bound(effects.begin(), effects.end(), &o,
                                   [](const auto& entry, const ui::GObject* key) {
                                       return std::less<>{}(entry.parent, key);
                                   });
        for (; it != effects.end() && it->parent == &o; ++it) {
            const EffectInstance* e = it->effect;
            steps.push_back({e->layer(),
                             order++,
                             &o,
                             e,
                             alpha,
                             false,
                             {ownClip[0], ownClip[1], ownClip[2], ownClip[3]}});
        }
    }
};

// The disabled look of everything a grayed object draws: colours turn to their grey and dim;
// pictures, drawn through a colour tint, dim by the same amount.
constexpr int kDisabledDim = 150;  // of 255

// The weights add up to 1000, so white keeps grey 255 and ends at 150; pure red gives 76, then 76
// * 150 / 255 = 44. Alpha is kept.
Rgba DisabledColor(Rgba c) {
    const int grey = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
    const auto v = static_cast<std::uint8_t>(grey * kDisabledDim / 255);
    return Rgba{v, v, v, c.a};
}

Rgba DisabledTint(Rgba t) {
    return Rgba{static_cast<std::uint8_t>(t.r * kDisabledDim / 255),
                static_cast<std::uint8_t>(t.g * kDisabledDim / 255),
                static_cast<std::uint8_t>(t.b * kDisabledDim / 255), t.a};
}

bool HighContrast() {
    return ui::GRoot::HasInstance() && ui::GRoot::inst().highContrast();
}

TextAlign ToAlign(ui::AlignType a) {
    return a == ui::AlignType::Center  ? TextAlign::Center
           : a == ui::AlignType::Right ? TextAlign::Right
                                       : TextAlign::Left;
}

// The scale an object has from itself and its ancestors below the root (a tile flying in,
// shrinking away or pulsing): its pictures are packed at their size without it, so that an
// animation does not pack a picture once for every pixel size it passes through.
float Motion(const ui::GObject& o) {
    // The loop stops at the object without a parent, so the root's own scale is left out. Taking
    // the smaller absolute axis makes mirrored scales count as positive: 0.5 inside a parent of
    // 1.2 gives 0.6.
    float m = 1;
    for (const ui::GObject* p = &o; p != nullptr && p->parent() != nullptr; p = p->parent()) {
        m *= std::min(std::abs(p->scaleX()), std::abs(p->scaleY()));
    }
    return m;
}

void DrawItem(Canvas& canvas, const ui::PackageItemPtr& item, const ui::Rect& rect, const Affine& m,
              float alpha, Rgba tint, ui::FlipType flip, float motion = 1.f) {
    if (!item || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    Affine local = m * Affine::Translate(rect.x, rect.y);
    if (flip == ui::FlipType::Horizontal || flip == ui::FlipType::Both) {
        local = local * Affine::Translate(rect.width, 0) * Affine::Scale(-1, 1);
    }
    if (flip == ui::FlipType::Vertical || flip == ui::FlipType::Both) {
        local = local * Affine::Translate(0, rect.height) * Affine::Scale(1, -1);
    }
    if (!item->emoji.empty()) {
        const ui::Color& h = item->halo;
        const std::uint32_t halo = (static_cast<std::uint32_t>(h.a) << 24) |
                                   (static_cast<std::uint32_t>(h.r) << 16) |
                                   (static_cast<std::uint32_t>(h.g) << 8) | h.b;
        canvas.DrawEmoji(item->emoji, rect.width, rect.height, local, alpha, tint, motion, halo);
    } else if (!item->file.empty() && item->scale9) {
        const float insets[4] = {item->scale9->x, item->scale9->y, item->scale9->width,
                                 item->scale9->height};
        canvas.DrawImageFile9(item->file, item->size.x, item->size.y, insets, rect.width,
                              rect.height, local, alpha, tint);
    } else if (!item->file.empty()) {
        canvas.DrawImageFile(item->file, rect.width, rect.height, local, alpha, tint);
    }
}

// The spans of a text in the canvas' scratch, each run's colour passed through `color`; the
// buffer only grows, so that its strings keep their room from frame to frame.
template <typename ColorOf>
std::span<const TextSpan> SpansOf(Canvas& canvas, const std::vector<ui::TextRun>& runs,
                                  ColorOf color) {
    std::vector<TextSpan>& out = canvas.scratch().spans;
    if (out.size() < runs.size()) {
        out.resize(runs.size());
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        out[i].text.assign(runs[i].text);
        out[i].color = color(runs[i].color);
    }
    return {out.data(), runs.size()};
}

void DrawText(Canvas& canvas, const ui::GTextField& t, const Affine& m, float alpha, bool grayed) {
    const ui::TextFormat& f = t.format();
    const bool contrast = HighContrast();
    auto look = [grayed, contrast](Rgba c) {
        if (contrast) {
            c = ui::high_contrast::Text(c);
        }
        return grayed ? DisabledColor(c) : c;
    };
    const std::vector<ui::TextRun>& runs = t.runs();
    if (runs.empty()) {
        return;
    }
    TextStyle style;
    style.size = static_cast<int>(t.DrawnFontSize());
    style.bold = f.style.bold;
    style.align = ToAlign(f.align);
    style.lineSpacing = f.style.lineSpacing;
    const bool wraps = !t.singleLine() && t.autoSize() != ui::AutoSizeType::Both;
    style.maxWidth = wraps ? t.width() : 0;
    if (t.autoSize() == ui::AutoSizeType::Shrink && t.textSize().x > t.width() && t.width() > 0) {
        // Shrunk to fit its width: on one line.
        style.maxWidth = 0;
    }
    const VAlign valign = f.verticalAlign == ui::VertAlignType::Middle   ? VAlign::Middle
                          : f.verticalAlign == ui::VertAlignType::Bottom ? VAlign::Bottom
                                                                         : VAlign::Top;
    if (contrast) {
        // Its own black edge, whatever lies under it.
        style.outline = static_cast<int>(std::max(ui::high_contrast::kOutlineSize, f.outline));
        style.outlineColor =
            grayed ? DisabledColor(ui::high_contrast::kOutline) : Rgba(ui::high_contrast::kOutline);
    } else if (f.outline > 0) {
        style.outline = std::max(1, static_cast<int>(std::lround(f.outline)));
        style.outlineColor = look(f.outlineColor);
    }
    if (f.shadowOffset.x != 0 || f.shadowOffset.y != 0) {
        // The shadow has the outlined shape, all in the shadow's colour.
        const Rgba c = contrast ? Rgba{0, 0, 0, f.shadowColor.a} : look(f.shadowColor);
        TextStyle shadow = style;
        shadow.outlineColor = c;
        const auto shaded = SpansOf(canvas, runs, [&](Rgba run) {
            return Rgba{c.r, c.g, c.b, static_cast<std::uint8_t>(c.a * look(run).a / 255)};
        });
        canvas.DrawTextSpans(shaded, shadow, t.width(), t.height(), valign,
                             m * Affine::Translate(f.shadowOffset.x, f.shadowOffset.y), alpha);
    }
    if (grayed || contrast) {
        canvas.DrawTextSpans(SpansOf(canvas, runs, look), style, t.width(), t.height(), valign, m,
                             alpha);
    } else {
        canvas.DrawTextSpans(runs, style, t.width(), t.height(), valign, m, alpha);
    }
}

void DrawGraph(Canvas& canvas, const ui::GGraph& g, const Affine& m, float alpha, bool grayed) {
    if (g.shape() == ui::ShapeType::Empty || g.width() <= 0 || g.height() <= 0) {
        return;
    }
    auto look = [grayed](Rgba c) { return grayed ? DisabledColor(c) : c; };
    // In high contrast a shape with a look of its own for it draws that, flat; any other darkens
    // and its outline lightens.
    const bool contrast = HighContrast();
    const ui::ContrastLook* own = contrast && g.contrastLook() ? &*g.contrastLook() : nullptr;
    auto fill = [&](ui::Color c) { return look(contrast ? ui::high_contrast::Fill(c) : c); };
    ShapeSpec desc;
    desc.fill = own != nullptr ? look(own->fill) : fill(g.fillColor());
    desc.ellipse = g.shape() == ui::ShapeType::Ellipse;
    desc.radius = g.shape() == ui::ShapeType::RoundRect ? g.cornerRadius() : 0;
    desc.borderWidth = own != nullptr ? own->lineSize : g.lineSize();
    desc.border = own != nullptr ? look(own->line)
                  : contrast     ? look(ui::high_contrast::Line(g.lineColor()))
                                 : look(g.lineColor());
    desc.sweep = g.sweep();
    if (desc.sweep <= 0.f) {
        return;
    }
    const bool gradient = g.gradient() && own == nullptr;
    if (gradient) {
        const auto& grad = g.gradient();
        desc.fill2 = fill(grad->to);
        desc.gradient = grad->direction == ui::GradientDirection::Vertical
                            ? GradientDir::Vertical
                            : GradientDir::Horizontal;
    }
    if (g.hasShadow()) {
        // The shadow is baked under the shape in one picture, so a fading shape does not show
        // its shadow through itself. A hard shadow still gets half a pixel of softening.
        desc.shadow = look(g.shadowColor());
        desc.shadowBlur = std::max(g.shadowBlur(), 0.5f);
        desc.shadowOffsetX = g.shadowOffset().x;
        desc.shadowOffsetY = g.shadowOffset().y;
    }
    if (g.shape() == ui::ShapeType::Rect && desc.borderWidth <= 0 && !gradient && !g.hasShadow() &&
        desc.sweep >= 1.f) {
        canvas.FillRect(g.width(), g.height(), desc.fill, m, alpha);
        return;
    }
    canvas.DrawShape(desc, g.width(), g.height(), m, alpha);
}

// The step's clip in output pixels; false when it has one that shows nothing.
bool StepClip(const Canvas& canvas, const Step& s, SDL_Rect& rect) {
    const Affine& v = canvas.View();
    const auto p0 = v.Apply(s.clip[0], s.clip[1]);
    rect = SDL_Rect{static_cast<int>(std::floor(p0.x)), static_cast<int>(std::floor(p0.y)),
                    static_cast<int>(std::ceil(s.clip[2] * v.a)),
                    static_cast<int>(std::ceil(s.clip[3] * v.d))};
    return rect.w > 0 && rect.h > 0;
}

// Draws one step; `limit` (output pixels) cuts its clip further, for a frame drawn in parts.
void DrawStep(Canvas& canvas, const Step& s, const PixelRect* limit = nullptr) {
    if (s.clip[2] >= 0) {
        SDL_Rect rect;
        if (!StepClip(canvas, s, rect)) {
            return;
        }
        if (limit != nullptr) {
            const PixelRect cut =
                PixelRect{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h}.Intersection(*limit);
            if (cut.Empty()) {
                return;
            }
            rect = SDL_Rect{cut.x0, cut.y0, cut.Width(), cut.Height()};
        }
        canvas.SetClip(&rect);
    } else if (limit != nullptr) {
        const SDL_Rect rect{limit->x0, limit->y0, limit->Width(), limit->Height()};
        canvas.SetClip(&rect);
    } else {
        canvas.SetClip(nullptr);
    }
    if (s.effect != nullptr) {
        s.effect->effect().Draw(canvas);
        return;
    }
    const ui::GObject& o = *s.object;
    const Affine m = o.LocalToGlobalTransform();
    // Grayed objects (and everything inside them) have the disabled look.
    auto tint = [&s](Rgba t) { return s.grayed ? DisabledTint(t) : t; };
    switch (o.type()) {
        case ui::ObjectType::Graph:
            DrawGraph(canvas, static_cast<const ui::GGraph&>(o), m, s.alpha, s.grayed);
            break;
        case ui::ObjectType::Image: {
            const auto& img = static_cast<const ui::GImage&>(o);
            DrawItem(canvas, img.item(), {0, 0, o.width(), o.height()}, m, s.alpha,
                     tint(img.color()), img.flip(), Motion(o));
            break;
        }
        case ui::ObjectType::Loader: {
            const auto& l = static_cast<const ui::GLoader&>(o);
            DrawItem(canvas, l.item(), l.contentRect(), m, s.alpha, tint(l.color()),
                     ui::FlipType::None, Motion(o));
            break;
        }
        case ui::ObjectType::Text:
        case ui::ObjectType::RichText:
            DrawText(canvas, static_cast<const ui::GTextField&>(o), m, s.alpha, s.grayed);
            break;
        default:
            break;
    }
}

// The root's own rectangle in output pixels: what the scene draws past it (a background wider
// than the screen, a shade taller than it) stays out of the bars a wide or tall window shows
// beside the game.
PixelRect GameArea(const Canvas& canvas, const ui::GRoot& root, int outW, int outH) {
    const Affine& v = canvas.View();
    const auto a = v.Apply(0, 0);
    const auto b = v.Apply(root.width(), root.height());
    const PixelRect area{static_cast<int>(std::floor(std::min(a.x, b.x) + 0.5f)),
                         static_cast<int>(std::floor(std::min(a.y, b.y) + 0.5f)),
                         static_cast<int>(std::floor(std::max(a.x, b.x) + 0.5f)),
                         static_cast<int>(std::floor(std::max(a.y, b.y) + 0.5f))};
    return area.Intersection(PixelRect{0, 0, outW, outH});
}

void SortSteps(Collector& c) {
    // Orders are unique, so a plain sort keeps the tree's order within a layer and needs no
    // buffer.
    std::sort(c.steps.begin(), c.steps.end(), [](const Step& a, const Step& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
}

void Render(Canvas& canvas, Collector& c) {
    SortSteps(c);
    for (const Step& s : c.steps) {
        DrawStep(canvas, s);
    }
    canvas.SetClip(nullptr);
}

// The steps of the whole tree with the interface's particle effects, in drawing order.
void CollectTree(Collector& c, ui::GRoot& root) {
    c.steps.clear();
    c.effects.clear();
    c.rootEffects.clear();
    c.order = 0;
    for (const auto& h : Effects::Live()) {
        if (h->destroyed() || !h->active()) {
            continue;
        }
        if (const ui::GObject* p = h->parent()) {
            c.effects.push_back({p, h.get(), static_cast<int>(c.effects.size())});
        } else {
            c.rootEffects.push_back(h.get());
        }
    }
    // Sorted in place (a stable sort would take a buffer each frame): the live list's order is
    // the tie-break.
    std::sort(c.effects.begin(), c.effects.end(), [](const auto& a, const auto& b) {
        return a.parent != b.parent ? std::less<>{}(a.parent, b.parent) : a.order < b.order;
    });
    const float none[4] = {0, 0, -1, -1};
    c.Visit(root, 1.f, false, none);
    for (const EffectInstance* e : c.rootEffects) {
        c.steps.push_back({e->layer(), c.order++, &root, e, 1.f, false, {0, 0, -1, -1}});
    }
    SortSteps(c);
}

}  // namespace

void TreeRenderer::Draw(Canvas& canvas, ui::GRoot& root) {
    Collector c;
    CollectTree(c, root);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(canvas.Renderer(), &w, &h);
    const PixelRect game = GameArea(canvas, root, w, h);
    for (const Step& s : c.steps) {
        DrawStep(canvas, s, &game);
    }
    canvas.SetClip(nullptr);
}

// Starts with full opacity, ungrayed and unclipped, whatever the object's ancestors have, though
// its place still comes from its global transform. No effects are gathered, so none are drawn.
void TreeRenderer::DrawObject(Canvas& canvas, const ui::GObject& object) {
    Collector c;
    const float none[4] = {0, 0, -1, -1};
    c.Visit(object, 1.f, false, none);
    Render(canvas, c);
}

namespace {

// What one step drew in a frame: enough to tell whether its pixels are the same in the next.
struct Painted {
    const void* object = nullptr;
    const void* effect = nullptr;
    std::uint64_t hash = 0;
    PixelRect bounds;
};

// Adds a rectangle to the pieces, merging it with any piece it touches so the pieces cover each
// pixel once where they can.
void AddPiece(std::vector<PixelRect>& pieces, PixelRect r) {
    if (r.Empty()) {
        return;
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].Intersects(r)) {
                r = r.Union(pieces[i]);
                pieces[i] = pieces.back();
                pieces.pop_back();
                merged = true;
                break;
            }
        }
    }
    pieces.push_back(r);
}

// Merges pieces, those whose union adds the least area first, until at most `most` remain.
void LimitPieces(std::vector<PixelRect>& pieces, std::size_t most) {
    while (pieces.size() > most) {
        std::size_t bi = 0;
        std::size_t bj = 1;
        std::int64_t best = -1;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                const std::int64_t extra =
                    pieces[i].Union(pieces[j]).Area() - pieces[i].Area() - pieces[j].Area();
                if (best < 0 || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        }
        const PixelRect u = pieces[bi].Union(pieces[bj]);
        pieces[bj] = pieces.back();
        pieces.pop_back();
        pieces[bi] = pieces.back();
        pieces.pop_back();
        AddPiece(pieces, u);
    }
}

}  // namespace

struct DamageRenderer::State {
    Collector collector;
    std::vector<Painted> painted;
    std::vector<Painted> last;
    // Per step of this frame, its range in clipBound.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> boundRange;
    std::vector<PixelRect> clipBound;
    // The last frame's steps by identity, for matching.
    std::vector<std::pair<std::pair<const void*, const void*>, std::uint32_t>> lastKeys;
    std::vector<bool> lastMatched;
    std::vector<PixelRect> pieces;
};

DamageRenderer::DamageRenderer() : state_(std::make_unique<State>()) {}

DamageRenderer::~DamageRenderer() = default;

std::int64_t DamageRenderer::dirtyPixels() const {
    std::int64_t n = 0;
    for (const PixelRect& r : damage_) {
        n += r.Area();
    }
    return n;
}

const std::vector<PixelRect>& DamageRenderer::Draw(Canvas& canvas, ui::GRoot& root, Rgba background,
                                                   bool full) {
    State& st = *state_;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(canvas.Renderer(), &w, &h);
    const PixelRect output{0, 0, w, h};
    const PixelRect game = GameArea(canvas, root, w, h);
    CollectTree(st.collector, root);
    const std::vector<Step>& steps = st.collector.steps;

    // What each step would draw, and where.
    st.painted.clear();
    st.boundRange.clear();
    st.clipBound.clear();
    for (const Step& s : steps) {
        Canvas::Probe probe;
        probe.clipBound = &st.clipBound;
        const auto first = static_cast<std::uint32_t>(st.clipBound.size());
        PixelRect clip = game;
        bool shown = true;
        if (s.clip[2] >= 0) {
            SDL_Rect r;
            shown = StepClip(canvas, s, r);
            clip = game.Intersection(PixelRect{r.x, r.y, r.x + r.w, r.y + r.h});
        }
        probe.Mix(static_cast<std::uint32_t>(clip.x0));
        probe.Mix(static_cast<std::uint32_t>(clip.y0));
        probe.Mix(static_cast<std::uint32_t>(clip.x1));
        probe.Mix(static_cast<std::uint32_t>(clip.y1));
        if (shown && !clip.Empty()) {
            canvas.SetProbe(&probe);
            DrawStep(canvas, s);
            canvas.SetProbe(nullptr);
        }
        for (auto i = first; i < st.clipBound.size(); ++i) {
            st.clipBound[i] = st.clipBound[i].Intersection(clip);
        }
        st.painted.push_back({s.object, s.effect, probe.hash, probe.bounds.Intersection(clip)});
        st.boundRange.emplace_back(first, static_cast<std::uint32_t>(st.clipBound.size()));
    }
    canvas.SetClip(nullptr);
    // A picture dropped while this frame draws may come back at the same address with other
    // pixels; the next frame then starts whole.
    const std::uint64_t probed = canvas.generation();

    damage_.clear();
    const bool whole = full || !kept_ || probed != generation_ || w != outW_ || h != outH_;
    if (whole) {
        damage_.push_back(output);
    } else {
        // A step keeps its pixels when it is matched in the last frame, drew the same there and
        // kept its place in the order; every other step damages where it was and where it is.
        std::vector<PixelRect>& pieces = st.pieces;
        pieces.clear();
        st.lastKeys.clear();
        for (std::uint32_t i = 0; i < st.last.size(); ++i) {
            st.lastKeys.push_back({{st.last[i].object, st.last[i].effect}, i});
        }
        std::sort(st.lastKeys.begin(), st.lastKeys.end());
        st.lastMatched.assign(st.last.size(), false);
        std::int64_t highest = -1;
        for (const Painted& p : st.painted) {
            const std::pair<const void*, const void*> key{p.object, p.effect};
            auto it =
                std::lower_bound(st.lastKeys.begin(), st.lastKeys.end(), key,
                                 [](const auto& entry, const auto& k) { return entry.first < k; });
            if (it == st.lastKeys.end() || it->first != key || st.lastMatched[it->second]) {
                AddPiece(pieces, p.bounds);
                continue;
            }
            const Painted& old = st.last[it->second];
            st.lastMatched[it->second] = true;
            const bool inOrder = static_cast<std::int64_t>(it->second) > highest;
            if (inOrder) {
                highest = it->second;
            }
            if (!inOrder || old.hash != p.hash || !(old.bounds == p.bounds)) {
                AddPiece(pieces, old.bounds);
                AddPiece(pieces, p.bounds);
            }
        }
        for (std::size_t i = 0; i < st.last.size(); ++i) {
            if (!st.lastMatched[i]) {
                AddPiece(pieces, st.last[i].bounds);
            }
        }
        // A stretched copy in software must be drawn whole or not at all: where the clip cuts
        // it decides which source pixels it samples.
        for (bool grew = true; grew;) {
            grew = false;
            for (const PixelRect& b : st.clipBound) {
                for (const PixelRect& piece : pieces) {
                    if (piece.Intersects(b) && !piece.Contains(b)) {
                        AddPiece(pieces, b);
                        grew = true;
                        break;
                    }
                }
                if (grew) {
                    break;
                }
            }
            if (!grew && pieces.size() > kMaxPieces) {
                LimitPieces(pieces, kMaxPieces);
                grew = true;  // a merged piece may cut a copy anew
            }
        }
        std::int64_t area = 0;
        for (PixelRect& piece : pieces) {
            piece = piece.Intersection(output);
            area += piece.Area();
        }
        if (static_cast<double>(area) > kWholeShare * static_cast<double>(output.Area())) {
            damage_.push_back(output);
        } else {
            for (const PixelRect& piece : pieces) {
                if (!piece.Empty()) {
                    damage_.push_back(piece);
                }
            }
        }
    }

    SDL_Renderer* r = canvas.Renderer();
    for (const PixelRect& d : damage_) {
        const SDL_Rect rect{d.x0, d.y0, d.Width(), d.Height()};
        canvas.SetClip(&rect);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, background.r, background.g, background.b, background.a);
        SDL_RenderFillRect(r, &rect);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        const PixelRect inGame = d.Intersection(game);
        for (std::size_t i = 0; i < steps.size() && !inGame.Empty(); ++i) {
            if (st.painted[i].bounds.Intersects(inGame)) {
                DrawStep(canvas, steps[i], &inGame);
            }
        }
    }
    canvas.SetClip(nullptr);
    std::swap(st.last, st.painted);
    kept_ = true;
    generation_ = probed;
    outW_ = w;
    outH_ = h;
    return damage_;
}

}  // namespace render
