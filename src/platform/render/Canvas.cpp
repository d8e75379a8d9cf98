/*
 * Draws shapes, text, pictures, emoji, sprites and raw triangles through an SDL renderer.
 * Rasterised pictures live in a cache under string keys: Find moves a hit to the front of the use
 * order, Store adds a new picture, and Evict drops from the back once the byte budget is passed. A
 * picture then reaches the screen by blending straight into the software surface, by an immediate
 * SDL call, or, on the GPU, as a quad waiting in a batch. GPU drawing that bypasses the batches
 * calls Flush first, or it would land under copies asked for earlier. With a probe set, the
 * drawing calls describe themselves to it instead of painting.
 */
#include "platform/render/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/render/DirectImage.h"
#include "platform/render/EmojiAtlas.h"
#include "platform/render/SpriteBlend.h"

namespace render {

namespace {

// Sizes and places come from outside (a package, a tween) and may be any float. Past these bounds
// in device pixels nothing more can be seen, and the numbers stay clear of integer limits.
constexpr float kMaxShapeSide = 4096;    // each side of a shape's picture
constexpr float kMaxShapeBlur = 256;     // a blur or shadow blur
constexpr float kMaxShadowOffset = 512;  // each way
// This is 2 to the power 24: up to here a float holds every whole number exactly, so an edge
// rounded to a pixel is the pixel meant.
constexpr float kMaxCoordinate = 16777216;

// NaN has to be caught before the clamp: it compares false with both limits, so std::clamp would
// hand it back. It becomes the lower bound, which for a size is the smallest one allowed.
// Infinities need no such care and end at a limit.
float Bounded(float v, float lo, float hi) {
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

// A device pixel edge: the coordinate rounded, kept within the bounds.
long PixelEdge(float v) {
    // The clamp comes before the rounding because lround has no defined result for an infinity or
    // a value too large for a long. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::lround(Bounded(v, -kMaxCoordinate, kMaxCoordinate));
}

// Cuts a copy's span [lo, hi) on one axis to the target and a margin around it, and its source
// span [srcAt, srcAt + srcLength) in the same proportion, so a copy far larger than the screen
// is drawn as the part that can be seen. False when nothing of it is there (or it is no number).
bool CutToTarget(float& lo, float& hi, int& srcAt, int& srcLength, int target) {
    constexpr float kMargin = 256;
    if (std::isnan(lo) || std::isnan(hi)) {
        return false;
    }
    // A span that stays within the margin keeps its exact source, so a picture merely hanging over
    // the edge of the screen is sampled as if nothing were cut. The cuts themselves fall 256
    // pixels outside the target, out of sight.
    const float first = -kMargin;
    const float last = static_cast<float>(target) + kMargin;
    if (lo >= hi || (lo >= first && hi <= last)) {
        return true;  // within the margin (or flipped, which the caller does not draw)
    }
    if (hi <= first || lo >= last) {
        return false;
    }
    // For a target of 1000, a span from -1000 to 3000 and a source of 100 texels from 0: the span
    // is cut to -256 and 1256, which are 18.6 and 56.4 in the source. Rounded outwards that is
    // texel 18 and a length of 39. Double keeps the fractions that a float would lose on a span of
    // millions.
    const double span = static_cast<double>(hi) - lo;
    const double cutLo = std::max<double>(lo, first);
    const double cutHi = std::min<double>(hi, last);
    const double from = srcAt + (cutLo - lo) / span * srcLength;
    const double to = srcAt + (cutHi - lo) / span * srcLength;
    srcAt = static_cast<int>(std::floor(from));
    // At least one texel stays, however thin the visible slice of a hugely stretched picture is;
    // an empty source would draw nothing.
    srcLength = std::max(1, static_cast<int>(std::ceil(to)) - srcAt);
    lo = static_cast<float>(cutLo);
    hi = static_cast<float>(cutHi);
    return true;
}

SDL_Color ToSdl(Rgba c, float alpha) {
    // The opacity of the drawing scales the colour's own alpha: 0.5 on an alpha of 200 gives 100.
    // The clamp keeps the product within a byte.
    return {c.r, c.g, c.b, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.f, 1.f) * c.a))};
}

// A box grown to hold a point of a triangle, with a pixel to spare for the rasteriser's rounding.
PixelRect GrowBox(PixelRect box, float x, float y) {
    // A point at x = 10.4 floors to 10 and asks for columns 9 to 11: x0 becomes at most 9, and x1,
    // which is exclusive, at least 12.
    const int px = static_cast<int>(PixelEdge(std::floor(x)));
    const int py = static_cast<int>(PixelEdge(std::floor(y)));
    box.x0 = std::min(box.x0, px - 1);
    box.y0 = std::min(box.y0, py - 1);
    box.x1 = std::max(box.x1, px + 2);
    box.y1 = std::max(box.y1, py + 2);
    return box;
}

// Triangles in software fill the pixels whose centres they cover, each from where the clip
// starts; on the GPU the scissor cuts exact pixels.
void ProbeGeometry(Canvas::Probe& probe, const SDL_Vertex* v, int count, bool software) {
    // The box starts inside out, beyond any value PixelEdge can return, so the first point sets
    // all four sides. The same start is used in DrawTriangles.
    PixelRect box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (int i = 0; i < count; ++i) {
        probe.MixFloat(v[i].position.x);
        probe.MixFloat(v[i].position.y);
        probe.MixFloat(v[i].tex_coord.x);
        probe.MixFloat(v[i].tex_coord.y);
        probe.Mix(Rgba{v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a}.Packed());
        box = GrowBox(box, v[i].position.x, v[i].position.y);
    }
    probe.Touch(box, software);
}

// The lengths are in device pixels by now, as DrawShape has scaled them, so the same shape under
// another view scale gets a picture of its own. The leading S keeps shapes apart from texts (T)
// and files (F) in the one cache.
std::string ShapeKey(const ShapeSpec& s) {
    // The drop shadow is baked into the picture, so it is part of the key.
    char buf[224];
    // Lengths are written to a tenth of a pixel and the sweep to a thousandth. Shapes that differ
    // by less share a picture: radii of 8.02 and 8.04 both read 8.0.
    std::snprintf(buf, sizeof buf,
                  "S%dx%d r%.1f e%d f%08x g%08x d%d b%.1f %08x u%.1f s%08x %.1f %.1f,%.1f w%.3f",
                  s.width, s.height, static_cast<double>(s.radius), s.ellipse ? 1 : 0,
                  s.fill.Packed(), s.fill2.Packed(), static_cast<int>(s.gradient),
                  static_cast<double>(s.borderWidth), s.border.Packed(),
                  static_cast<double>(s.blur), s.shadow.Packed(), static_cast<double>(s.shadowBlur),
                  static_cast<double>(s.shadowOffsetX), static_cast<double>(s.shadowOffsetY),
                  static_cast<double>(s.sweep));
    return buf;
}

}  // namespace

// The exact bits are mixed, not a rounded value, so the smallest movement counts as a change, and
// so does 0 against -0. memcpy reads them without breaking the aliasing rules, as a pointer cast
// would.
void Canvas::Probe::MixFloat(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Mix(bits);
}

// Notes the area a drawing step covers, before any clip. An empty box is still mixed in, but it
// neither widens the bounds nor joins clipBound. That list, which may be absent, takes the boxes
// whose pixels depend on where the clip cuts them, so they cannot be repainted in part with the
// same result.
void Canvas::Probe::Touch(const PixelRect& r, bool clipSensitive) {
    Mix(static_cast<std::uint32_t>(r.x0));
    Mix(static_cast<std::uint32_t>(r.y0));
    Mix(static_cast<std::uint32_t>(r.x1));
    Mix(static_cast<std::uint32_t>(r.y1));
    if (r.Empty()) {
        return;
    }
    bounds = bounds.Union(r);
    if (clipSensitive && clipBound != nullptr) {
        clipBound->push_back(r);
    }
}

Canvas::Canvas(SDL_Renderer* renderer, SDL_Surface* directTarget) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // software_ decides how copies travel: at once through SDL when true, through the batches when
    // false. If SDL cannot describe the renderer it stays false.
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SetDirectTarget(directTarget);
    // Plain fills rely on this mode being set on the renderer. DrawTriangles changes it for a
    // moment and puts it back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Canvas::SetDirectTarget(SDL_Surface* target) {
    // Only the opaque 32-bit layout is blended directly.
    SDL_Surface* next =
        target != nullptr && target->format->format == SDL_PIXELFORMAT_RGB888 ? target : nullptr;
    // generation_ goes up when something drawn or probed before may no longer hold: another target
    // here, another view in SetView, a dropped picture in Evict. Setting the same target again
    // leaves it alone, and so does going from one unsuitable surface to another, since both count
    // as none.
    if (next != direct_) {
        ++generation_;
    }
    direct_ = next;
}

Canvas::~Canvas() {
    // Waiting batches still name the textures destroyed below, so they are drawn first.
    Flush();
    emoji_.reset();
    for (auto& [key, e] : cache_) {
        if (e.texture != nullptr) {
            SDL_DestroyTexture(e.texture);
        }
    }
    // The cells in sizedSprites_ only borrow their page's texture, so each page is destroyed here
    // once and the cells need nothing.
    for (const SpritePage& page : spritePages_) {
        SDL_DestroyTexture(page.texture);
    }
    for (SDL_Texture* t : sprites_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
}

void Canvas::SetView(float scale, float offsetX, float offsetY) {
    // A view is one scale for both axes and a shift, without any turn. That is why view_.a can
    // serve as the scale throughout, and why the two remaining terms, always zero, are not
    // compared.
    const Affine next{scale, 0, 0, scale, offsetX, offsetY};
    if (next.a != view_.a || next.d != view_.d || next.tx != view_.tx || next.ty != view_.ty) {
        ++generation_;
    }
    view_ = next;
}

void Canvas::BeginFrame(Rgba clear) {
    PrepareFrame();
    // Copies still waiting belong to the time before the clear. Drawn later, they would show on
    // top of the fresh frame.
    Flush();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void Canvas::PrepareFrame() {
    // Reuse compares this count with an entry's usedFrame to tell which texts are still on screen,
    // so it has to advance once for each frame.
    ++frame_;
    if (!budgetFixed_) {
        // Four screens' worth of pixels: a screen draws far less than that, and a long session
        // through every window stays bounded. At least 12 MB, at most 24 MB.
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        // An output of 1280 by 720 takes 3,686,400 bytes a screen, so the budget is about 14.7
        // million. At 1920 by 1080 four screens would be about 33 million, which the upper limit
        // cuts. If SDL reports no size, both sides stay zero and the lower limit applies.
        const std::size_t frame = static_cast<std::size_t>(std::max(0, w)) *
                                  static_cast<std::size_t>(std::max(0, h)) * 4u;
        budget_ = std::clamp(4u * frame, kMinBudget, kMaxBudget);
        Evict();
    }
}

// Works in output pixels and leaves the view out, unlike FillRect. The edges are whole pixels
// already, so a clip cuts the fill without altering what remains, and the probe is told it is not
// clip sensitive.
void Canvas::FillOutputRect(int x, int y, int w, int h, Rgba color) {
    if (probe_ != nullptr) {
        probe_->Mix(color.Packed());
        probe_->Touch({x, y, x + w, y + h}, false);
        return;
    }
    Flush();
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_Rect r{x, y, w, h};
    SDL_RenderFillRect(renderer_, &r);
}

EmojiAtlas& Canvas::Emoji() {
    // The atlas is made on first use and is told at that moment whether there is a direct target.
    if (!emoji_) {
        emoji_ = std::make_unique<EmojiAtlas>(renderer_, direct_ != nullptr);
    }
    return *emoji_;
}

// Looks a picture up and marks it as the one used last. splice moves the list node itself, so the
// iterators kept in the entry stay valid and no key is copied. Texts stand in a second list as
// well, and only they need usedFrame, which Reuse reads.
Canvas::Entry* Canvas::Find(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        return nullptr;
    }
    Entry& e = it->second;
    lru_.splice(lru_.begin(), lru_, e.lru);
    if (e.text) {
        texts_.splice(texts_.begin(), texts_, e.textPos);
        e.usedFrame = frame_;
    }
    return &e;
}

namespace {

// True when every pixel has full alpha, so the picture may later be copied without blending. The
// scan stops at the first pixel that has less. A surface without an alpha mask, or not of four
// bytes a pixel, counts as not opaque and is simply blended.
bool Opaque(const SDL_Surface* surface) {
    bool opaque = surface->format->Amask != 0 && surface->format->BytesPerPixel == 4;
    for (int y = 0; opaque && y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & surface->format->Amask) != surface->format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    return opaque;
}

}  // namespace

// Puts a new text into the memory of the one unused for longest, so a counter that changes all the
// time does not allocate a picture for each value. On success the surface is freed here; on null
// it still belongs to Store, which goes on to make a new entry.
Canvas::Entry* Canvas::Reuse(const std::string& key, SDL_Surface* surface) {
    if (direct_ == nullptr || texts_.empty()) {
        return nullptr;
    }
    Entry& e = *texts_.back();
    // A texture would be dropped, and its address could come back for another picture.
    if (e.usedFrame + 1 >= frame_ || e.texture != nullptr || !e.image || e.image.use_count() != 1 ||
        !e.image->Refill(surface)) {
        return nullptr;
    }
    // Extracting the node changes its key without moving the entry, so the pointer in texts_ stays
    // right. extract needs the old key, which *e.lru still holds, so the list is renamed
    // afterwards. The insert meets no rival, as a text is stored only after Find missed its key.
    auto node = cache_.extract(*e.lru);
    node.key() = key;
    *e.lru = key;
    cache_.insert(std::move(node));
    // The old cost leaves the total before the size fields change, and the new one is added after
    // them. Otherwise bytes_ would drift away from what the cache holds.
    bytes_ -= Cost(e);
    e.width = surface->w;
    e.height = surface->h;
    e.bytes = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4u;
    e.opaque = Opaque(surface);
    e.usedFrame = frame_;
    bytes_ += Cost(e);
    SDL_FreeSurface(surface);
    ++rasterised_;
    lru_.splice(lru_.begin(), lru_, e.lru);
    texts_.splice(texts_.begin(), texts_, e.textPos);
    Evict();
    return &e;
}

// Takes over the surface and frees it on every path, so callers must not touch it afterwards. The
// entry returned belongs to the cache and is the newest, which protects it from Evict until
// another picture is found or stored. A null surface gives null, so a failed raster can be passed
// straight in.
Canvas::Entry* Canvas::Store(const std::string& key, SDL_Surface* surface, bool text) {
    if (surface == nullptr) {
        return nullptr;
    }
    if (text) {
        if (Entry* reused = Reuse(key, surface)) {
            return reused;
        }
    }
    const int w = surface->w;
    const int h = surface->h;
    // A software target draws most pictures from their copy in memory; the texture is made only
    // when a picture is first drawn scaled, turned or faded, so most are kept once, not twice.
    std::shared_ptr<DirectImage> image =
        direct_ != nullptr ? DirectImage::FromSurface(surface) : nullptr;
    SDL_Texture* t = image ? nullptr : SDL_CreateTextureFromSurface(renderer_, surface);
    // The pixels are examined before the surface is freed. Entry keeps just the answer, for
    // Configure to use whenever a texture is made.
    const bool opaque = Opaque(surface);
    SDL_FreeSurface(surface);
    // A failure leaves nothing in the cache, so the next drawing of the picture tries again.
    if (t == nullptr && !image) {
        engine::Log::Error(std::string("Canvas: cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    ++rasterised_;
    lru_.push_front(key);
    Entry& e = cache_[key];
    e = Entry{};
    e.width = w;
    e.height = h;
    e.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    e.opaque = opaque;
    e.lru = lru_.begin();
    e.image = std::move(image);
    e.text = text;
    e.usedFrame = frame_;
    if (text) {
        // texts_ holds the entry's address, which is sound because the map keeps its entries in
        // place while others come and go.
        texts_.push_front(&e);
        e.textPos = texts_.begin();
    }
    if (t != nullptr) {
        Configure(e, t);
    }
    bytes_ += Cost(e);
    // The entry is in front and its cost is counted by now, so this can drop older pictures but
    // not the one being returned.
    Evict();
    return &cache_[key];
}

// The texture's user data serves as the mark for an opaque picture: DrawTexture compares it with
// this canvas, and a texture without the mark is blended. The scale mode comes from the entry, so
// a texture made late still gets the right one.
void Canvas::Configure(Entry& e, SDL_Texture* t) {
    e.texture = t;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, e.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // Opaque pictures are copied without blending when drawn at full opacity.
    SDL_SetTextureUserData(t, e.opaque ? this : nullptr);
}

// Gives the entry's texture, making it from the copy in memory the first time one is needed.
// Callers pass an entry that Find or Store has just returned. Null means the texture could not be
// made, which DrawTexture accepts and draws nothing.
SDL_Texture* Canvas::TextureOf(Entry& e) {
    if (e.texture != nullptr || !e.image) {
        return e.texture;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, e.width, e.height);
    if (t == nullptr) {
        engine::Log::Error(std::string("Canvas: cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, e.image->pixels(), e.width * 4);
    Configure(e, t);
    // The picture is now held twice, and this addition matches what Cost will later take off for
    // it.
    bytes_ += e.bytes;
    // The entry in use is the newest, which is never evicted.
    Evict();
    return e.texture;
}

// Counts the copies an entry holds: a picture of 100 by 50 is 20,000 bytes, and 40,000 once it has
// both an image and a texture.
std::size_t Canvas::Cost(const Entry& e) {
    return e.bytes * ((e.image ? 1u : 0u) + (e.texture != nullptr ? 1u : 0u));
}

void Canvas::Evict() {
    // The newest entry is never evicted, so a single oversized texture still draws.
    while (bytes_ > budget_ && lru_.size() > 1) {
        // The key is copied, as pop_back destroys the string it came from.
        const std::string key = lru_.back();
        lru_.pop_back();
        auto it = cache_.find(key);
        bytes_ -= Cost(it->second);
        // Probes mix in the addresses of images and textures, and a freed address may return for
        // another picture. Raising the generation tells results from before the drop apart.
        ++generation_;
        if (it->second.text) {
            texts_.erase(it->second.textPos);
        }
        if (it->second.texture != nullptr) {
            // A waiting batch may still use this texture, so the batches are drawn before it is
            // destroyed.
            Flush();
            SDL_DestroyTexture(it->second.texture);
        }
        cache_.erase(it);
    }
}

Canvas::Stats Canvas::GetStats() const {
    // The last figure counts pictures made or refilled so far and does not fall when one is
    // evicted.
    return {static_cast<int>(cache_.size()), bytes_, rasterised_};
}

// Blending by hand goes past SDL, so SDL's clip has to be applied here: the result is the
// surface's own area cut by that clip. False means nothing can be seen. direct_ must be set.
bool Canvas::DirectClip(int& x, int& y, int& w, int& h) {
    SDL_Rect clip{0, 0, direct_->w, direct_->h};
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        SDL_Rect r;
        SDL_RenderGetClipRect(renderer_, &r);
        SDL_Rect both;
        if (SDL_IntersectRect(&clip, &r, &both) == SDL_FALSE) {
            return false;
        }
        clip = both;
    }
    x = clip.x;
    y = clip.y;
    w = clip.w;
    h = clip.h;
    return true;
}

// Tries to blend a picture straight into the surface. True means the step is finished, also when
// the clip hides it or a probe took it; false means nothing happened and the caller must draw
// through a texture. A stretchCap of zero or more allows a free width and keeps that many columns
// at each end.
bool Canvas::DrawDirect(const DirectImage& image, float width, float height, const Affine& xform,
                        float alpha, int stretchCap) {
    if (direct_ == nullptr || alpha < 1.f) {
        return false;
    }
    const Affine m = view_ * xform;
    if (!m.AxisAligned()) {
        return false;
    }
    const auto p = m.Apply(0, 0);
    const long w = PixelEdge(m.a * width);
    const long h = PixelEdge(m.d * height);
    // The picture must fit pixel for pixel after rounding: an image of 100 by 30 asked for at
    // 100.3 by 29.8 passes, at 101 by 30 it does not. Negative sizes from a flip fail here too.
    if (h != image.height() || (stretchCap < 0 && w != image.width()) || w <= 0) {
        return false;
    }
    if (probe_ != nullptr) {
        const int px = static_cast<int>(PixelEdge(p.x));
        const int py = static_cast<int>(PixelEdge(p.y));
        probe_->Mix(reinterpret_cast<std::uintptr_t>(&image));
        // Reuse can put another text into the same image, so the address alone does not name the
        // picture; the revision is mixed in beside it.
        probe_->Mix(image.revision());
        probe_->Mix(static_cast<std::uint32_t>(stretchCap));
        probe_->Touch({px, py, px + static_cast<int>(w), py + static_cast<int>(h)}, false);
        return true;
    }
    // Earlier drawing must reach the pixels first.
    SDL_RenderFlush(renderer_);
    int cx = 0;
    int cy = 0;
    int cw = 0;
    int ch = 0;
    if (!DirectClip(cx, cy, cw, ch)) {
        return true;
    }
    const int px = static_cast<int>(PixelEdge(p.x));
    const int py = static_cast<int>(PixelEdge(p.y));
    if (stretchCap >= 0) {
        image.BlendStretchedOnto(direct_, px, py, static_cast<int>(w), stretchCap, cx, cy, cw, ch);
    } else {
        image.BlendOnto(direct_, px, py, cx, cy, cw, ch);
    }
    return true;
}

void Canvas::DrawCached(Entry& e, float width, float height, const Affine& xform, float alpha) {
    // The direct way is tried first because TextureOf would create a second copy of the picture.
    if (e.image && DrawDirect(*e.image, width, height, xform, alpha)) {
        return;
    }
    DrawTexture(TextureOf(e), nullptr, width, height, xform, alpha);
}

// Draws a texture, or the part of it given by src as x, y, width and height in texels, into a box
// from the origin of xform. An upright box becomes a copy between whole pixels; a turned one
// becomes two triangles.
void Canvas::DrawTexture(SDL_Texture* texture, const int* src, float width, float height,
                         const Affine& xform, float alpha, Rgba tint) {
    if (texture == nullptr || alpha <= 0.f || width <= 0 || height <= 0) {
        return;
    }
    const Affine m = view_ * xform;
    const auto a8 = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.f, 1.f) * tint.a));
    // A faint opacity can round to nothing: 0.001 of 255 is 0.255 and gives 0, so there is no
    // point in going on.
    if (a8 == 0) {
        return;
    }
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Rect srcRect{0, 0, tw, th};
    if (src != nullptr) {
        srcRect = {src[0], src[1], src[2], src[3]};
    }
    if (m.AxisAligned()) {
        // Copying without blending is right only when the picture has no translucent pixel and is
        // drawn at full strength; a fade needs what lies underneath.
        const bool opaque = a8 == 255 && SDL_GetTextureUserData(texture) == this;
        const auto p = m.Apply(0, 0);
        int targetW = 0;
        int targetH = 0;
        SDL_GetRendererOutputSize(renderer_, &targetW, &targetH);
        float left = p.x;
        float top = p.y;
        float right = p.x + m.a * width;
        float bottom = p.y + m.d * height;
        // Each axis is cut on its own, and the source with it, so the visible part keeps its
        // scale.
        if (!CutToTarget(left, right, srcRect.x, srcRect.w, targetW) ||
            !CutToTarget(top, bottom, srcRect.y, srcRect.h, targetH)) {
            return;
        }
        // Whole pixels keep 1:1 copies exact and fast in the software renderer.
        // Edges are rounded, not sizes, so that pieces drawn side by side meet without a seam.
        const long x0 = PixelEdge(left);
        const long y0 = PixelEdge(top);
        // Two pieces 10.4 wide, side by side from 0, get the edges 0, 10 and 21 and so the widths
        // 10 and 11. Rounding the widths instead would give 10 twice and leave column 20 bare.
        SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0),
                     static_cast<int>(PixelEdge(right) - x0),
                     static_cast<int>(PixelEdge(bottom) - y0)};
        // A box thinner than its rounding, or flipped, has no positive size left and draws
        // nothing.
        if (dst.w > 0 && dst.h > 0) {
            if (probe_ != nullptr) {
                probe_->Mix(reinterpret_cast<std::uintptr_t>(texture));
                probe_->Mix(static_cast<std::uint32_t>(srcRect.x));
                probe_->Mix(static_cast<std::uint32_t>(srcRect.y));
                probe_->Mix(static_cast<std::uint32_t>(srcRect.w));
                probe_->Mix(static_cast<std::uint32_t>(srcRect.h));
                probe_->Mix(Rgba{tint.r, tint.g, tint.b, a8}.Packed());
                probe_->Mix(opaque ? 1 : 0);
                // A stretched copy in software is sampled from where the clip cuts it.
                const bool stretched = srcRect.w != dst.w || srcRect.h != dst.h;
                probe_->Touch({dst.x, dst.y, dst.x + dst.w, dst.y + dst.h}, software_ && stretched);
                return;
            }
            Copy(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, &srcRect, dst,
                 SDL_Color{tint.r, tint.g, tint.b, a8});
        }
        return;
    }
    // Geometry takes texture coordinates as fractions of the texture, from 0 to 1. The corners run
    // clockwise from the top left, the order that the index lists here and in Queue expect.
    const float u0 = static_cast<float>(srcRect.x) / static_cast<float>(tw);
    const float v0 = static_cast<float>(srcRect.y) / static_cast<float>(th);
    const float u1 = static_cast<float>(srcRect.x + srcRect.w) / static_cast<float>(tw);
    const float v1 = static_cast<float>(srcRect.y + srcRect.h) / static_cast<float>(th);
    const SDL_Color c{tint.r, tint.g, tint.b, a8};
    const float xs[4] = {0, width, width, 0};
    const float ys[4] = {0, 0, height, height};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const auto p = m.Apply(xs[i], ys[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, c, {us[i], vs[i]}};
    }
    if (probe_ != nullptr) {
        probe_->Mix(reinterpret_cast<std::uintptr_t>(texture));
        ProbeGeometry(*probe_, v, 4, software_);
        return;
    }
    if (software_) {
        // An earlier Copy may have left its colour and opacity on this texture. Here they are in
        // the vertices, so both are set back to neutral.
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, texture, v, 4, kQuad, 6);
        return;
    }
    Queue(texture, SDL_BLENDMODE_BLEND, v);
}

// Draws an upright copy between whole pixels. In software SDL does it at once, so nothing waits in
// the batches there; on the GPU the same rectangle becomes a quad that can share one draw call
// with its neighbours.
void Canvas::Copy(SDL_Texture* texture, int blend, const SDL_Rect* src, const SDL_Rect& dst,
                  const SDL_Color& color) {
    if (software_) {
        SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(blend));
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopy(renderer_, texture, src, &dst);
        return;
    }
    // The corners and texture coordinates SDL would give the copy itself, so that the pixels
    // are the same.
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // The sizes stay zero when the query fails, and dividing by them below would give no usable
    // coordinates.
    if (tw <= 0 || th <= 0) {
        return;
    }
    const SDL_Rect s = src != nullptr ? *src : SDL_Rect{0, 0, tw, th};
    // A source at 128 and 64 wide in a texture of 512 gives u from 0.25 to 0.375.
    const float u0 = static_cast<float>(s.x) / static_cast<float>(tw);
    const float v0 = static_cast<float>(s.y) / static_cast<float>(th);
    const float u1 = static_cast<float>(s.x + s.w) / static_cast<float>(tw);
    const float v1 = static_cast<float>(s.y + s.h) / static_cast<float>(th);
    const auto x0 = static_cast<float>(dst.x);
    const auto y0 = static_cast<float>(dst.y);
    const auto x1 = static_cast<float>(dst.x + dst.w);
    const auto y1 = static_cast<float>(dst.y + dst.h);
    const SDL_Vertex quad[4] = {{{x0, y0}, color, {u0, v0}},
                                {{x1, y0}, color, {u1, v0}},
                                {{x1, y1}, color, {u1, v1}},
                                {{x0, y1}, color, {u0, v1}}};
    Queue(texture, blend, quad);
}

// Adds a quad to a batch of the same texture and blend mode, or opens a new one. Joining an older
// batch draws the quad earlier than it was asked for, which is invisible as long as no batch in
// between touches it.
void Canvas::Queue(SDL_Texture* texture, int blend, const SDL_Vertex* quad) {
    Box box{quad[0].position.x, quad[0].position.y, quad[0].position.x, quad[0].position.y};
    for (int i = 1; i < 4; ++i) {
        box.x0 = std::min(box.x0, quad[i].position.x);
        box.y0 = std::min(box.y0, quad[i].position.y);
        box.x1 = std::max(box.x1, quad[i].position.x);
        box.y1 = std::max(box.y1, quad[i].position.y);
    }
    // The runs looked back through: a few, so that a frame of many small copies stays cheap.
    constexpr std::size_t kLookBack = 8;
    Batch* into = nullptr;
    for (std::size_t k = batchCount_; k > 0 && batchCount_ - k < kLookBack; --k) {
        Batch& b = batches_[k - 1];
        // Tested before the overlap, because a quad may well cover others of its own batch: it
        // goes in at the end and is still drawn after them.
        if (b.texture == texture && b.blend == blend) {
            into = &b;
            break;
        }
        // The search stops at a batch that the quad touches, as slipping beneath it would change
        // the picture. The common bounds are a cheap first test; the single boxes decide, since
        // scattered copies leave free space between them.
        if (b.bounds.Overlaps(box) &&
            std::any_of(b.boxes.begin(), b.boxes.end(),
                        [&box](const Box& other) { return other.Overlaps(box); })) {
            break;
        }
    }
    if (into == nullptr) {
        // Finished batches are kept for the next round and batchCount_ says how many are in use.
        // Clearing a list keeps its memory, so a steady scene soon stops allocating here.
        if (batchCount_ == batches_.size()) {
            batches_.emplace_back();
        }
        into = &batches_[batchCount_++];
        into->texture = texture;
        into->blend = blend;
        into->bounds = box;
        into->boxes.clear();
        into->vertices.clear();
        into->indices.clear();
    }
    into->bounds = Box{std::min(into->bounds.x0, box.x0), std::min(into->bounds.y0, box.y0),
                       std::max(into->bounds.x1, box.x1), std::max(into->bounds.y1, box.y1)};
    into->boxes.push_back(box);
    // Indices count from the start of the batch. The third quad begins at vertex 8 and gets 8, 9,
    // 10 and 8, 10, 11.
    const auto first = static_cast<int>(into->vertices.size());
    into->vertices.insert(into->vertices.end(), quad, quad + 4);
    for (const int i : {0, 1, 2, 0, 2, 3}) {
        into->indices.push_back(first + i);
    }
}

// Draws the waiting batches in the order they were opened and empties the queue. It does nothing
// when none wait, so it can be called freely before other drawing, a change of clip or the end of
// a texture.
void Canvas::Flush() {
    for (std::size_t k = 0; k < batchCount_; ++k) {
        const Batch& b = batches_[k];
        // The colour is in the vertices.
        SDL_SetTextureAlphaMod(b.texture, 255);
        SDL_SetTextureColorMod(b.texture, 255, 255, 255);
        SDL_SetTextureBlendMode(b.texture, static_cast<SDL_BlendMode>(b.blend));
        SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(),
                           static_cast<int>(b.vertices.size()), b.indices.data(),
                           static_cast<int>(b.indices.size()));
    }
    batchCount_ = 0;
}

// Sets the clip in output pixels; null takes it off.
void Canvas::SetClip(const SDL_Rect* rect) {
    // The same clip again keeps the copies waiting: steps drawn one after another mostly share
    // theirs.
    const bool on = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (on == (rect != nullptr)) {
        if (!on) {
            return;
        }
        SDL_Rect now;
        SDL_RenderGetClipRect(renderer_, &now);
        if (now.x == rect->x && now.y == rect->y && now.w == rect->w && now.h == rect->h) {
            return;
        }
    }
    // Waiting copies were asked for under the old clip, and the clip acts when they are drawn, so
    // they go out before it changes.
    Flush();
    SDL_RenderSetClipRect(renderer_, rect);
}

void Canvas::DrawShape(ShapeSpec desc, float width, float height, const Affine& xform,
                       float alpha) {
    // Bounded would turn NaN into a size of one pixel, but the unbounded width and height are used
    // again further down for placing.
    if (std::isnan(width) || std::isnan(height)) {
        return;
    }
    // Only the view's scale goes into the raster. A shape that xform grows or turns is drawn from
    // the same picture, so a tween does not rasterise it anew for each step.
    const float s = view_.a;
    // A larger shape is drawn from a picture of the largest size, stretched.
    desc.width = static_cast<int>(PixelEdge(Bounded(width * s, 1, kMaxShapeSide)));
    desc.height = static_cast<int>(PixelEdge(Bounded(height * s, 1, kMaxShapeSide)));
    desc.radius = Bounded(desc.radius * s, 0, kMaxShapeSide);
    desc.borderWidth = Bounded(desc.borderWidth * s, 0, kMaxShapeSide);
    desc.blur = Bounded(desc.blur * s, 0, kMaxShapeBlur);
    desc.shadowBlur = Bounded(desc.shadowBlur * s, 0, kMaxShapeBlur);
    desc.shadowOffsetX = Bounded(desc.shadowOffsetX * s, -kMaxShadowOffset, kMaxShadowOffset);
    desc.shadowOffsetY = Bounded(desc.shadowOffsetY * s, -kMaxShadowOffset, kMaxShadowOffset);
    // Asked for after the scaling, so the padding is in device pixels; padDesign brings it back to
    // the units of width and height.
    const int pad = desc.Pad();
    const float padDesign = static_cast<float>(pad) / s;
    // Away from the corners a shape is the same in every column, so wide shapes are drawn from
    // a narrow raster in three slices: the raster then serves every width (a shrinking time bar
    // does not rasterise anew each frame).
    // A sideways shadow moves its corners inwards too, so the end slices grow by its offset.
    const int cap = static_cast<int>(std::ceil(std::min(desc.radius, desc.height * 0.5f))) + pad +
                    1 + static_cast<int>(std::ceil(std::abs(desc.shadowOffsetX)));
    // Slicing needs columns that are alike in the middle, which an ellipse, a partial sweep or a
    // horizontal gradient does not have. The 96 spare columns keep shapes that would gain little
    // in one piece.
    const bool sliced = !desc.ellipse && desc.sweep >= 1.f &&
                        desc.gradient != GradientDir::Horizontal &&
                        desc.width + 2 * pad > 2 * cap + 96;
    const int fullWidth = desc.width;
    if (sliced) {
        // With a radius of 12, a height of 40, a pad of 4 and no sideways shadow, cap is 17 and
        // shapes wider than 122 are sliced. The raster is then 28 wide, 36 with its padding: two
        // ends of 17 and a middle of 2.
        desc.width = 2 * (cap - pad) + 2;
    }
    // The picture's name is made once per shape; a frame then finds it without a string.
    auto named = shapeKeys_.find(desc);
    if (named == shapeKeys_.end()) {
        // Dropping every name at once loses no picture: the names are formed again and lead to the
        // same cache entries. The lookup comes after the width was narrowed, so every length of
        // one bar has the same name.
        if (shapeKeys_.size() >= kMaxShapeKeys) {
            shapeKeys_.clear();
        }
        named = shapeKeys_.emplace(desc, ShapeKey(desc)).first;
    }
    const std::string& key = named->second;
    Entry* e = Find(key);
    if (e == nullptr) {
        e = Store(key, RasterizeShape(desc));
        if (e != nullptr && sliced) {
            // The narrow middle is stretched a long way, and smooth scaling would draw the
            // neighbouring end columns into it. The entry remembers this for a texture made later
            // by TextureOf; one that exists already was configured before the flag and is changed
            // here.
            e->nearest = true;
            if (e->texture != nullptr) {
                SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeNearest);
            }
        }
    }
    if (e == nullptr) {
        return;
    }
    // The padding lies outside the box that was asked for, so the picture starts up and left of it
    // and the shape itself lands at the origin.
    const Affine base = xform * Affine::Translate(-padDesign, -padDesign);
    const float totalW = width + 2 * padDesign;
    const float totalH = height + 2 * padDesign;
    if (!sliced) {
        DrawCached(*e, totalW, totalH, base, alpha);
        return;
    }
    (void)fullWidth;
    if (e->image && DrawDirect(*e->image, totalW, totalH, base, alpha, cap)) {
        return;
    }
    const float capDesign = static_cast<float>(cap) / s;
    // The ends keep their width and the middle takes the rest: at a total of 300 device pixels and
    // a cap of 17, the middle is drawn 266 wide.
    const int left[4] = {0, 0, cap, e->height};
    const int middle[4] = {cap, 0, e->width - 2 * cap, e->height};
    const int right[4] = {e->width - cap, 0, cap, e->height};
    SDL_Texture* texture = TextureOf(*e);
    DrawTexture(texture, left, capDesign, totalH, base, alpha);
    DrawTexture(texture, middle, totalW - 2 * capDesign, totalH,
                base * Affine::Translate(capDesign, 0), alpha);
    DrawTexture(texture, right, capDesign, totalH, base * Affine::Translate(totalW - capDesign, 0),
                alpha);
}

void Canvas::DrawText(const std::string& markup, const TextStyle& style, Rgba color, float boxWidth,
                      float boxHeight, VAlign valign, const Affine& xform, float alpha) {
    DrawTextSpans(ui::ParseColorMarkup(markup, color), style, boxWidth, boxHeight, valign, xform,
                  alpha);
}

// Draws text from a picture rasterised at the view's scale, so letters stay sharp. Layout and
// raster run only when the cache lacks the text; otherwise the picture is just placed in its box.
void Canvas::DrawTextSpans(std::span<const TextSpan> spans, const TextStyle& style, float boxWidth,
                           float boxHeight, VAlign valign, const Affine& xform, float alpha) {
    if (spans.empty()) {
        return;
    }
    const float s = view_.a;
    TextStyle scaled = style;
    scaled.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.size) * s)));
    scaled.maxWidth = style.maxWidth * s;
    scaled.lineSpacing = style.lineSpacing * s;
    // A requested outline does not vanish in a small view: 1 at a scale of 0.4 rounds to 0 and is
    // raised to 1. Without one it stays 0.
    scaled.outline =
        style.outline > 0
            ? std::max(1, static_cast<int>(std::lround(static_cast<float>(style.outline) * s)))
            : 0;
    char head[128];
    // The head lists what shapes the raster. The box, the vertical alignment and the opacity stay
    // out, as they just move or fade the finished picture, so texts that differ in these share it.
    std::snprintf(head, sizeof head, "T%d %d %d %.1f %.1f o%d %08x|", scaled.size,
                  style.bold ? 1 : 0, static_cast<int>(style.align),
                  static_cast<double>(scaled.maxWidth), static_cast<double>(scaled.lineSpacing),
                  scaled.outline, style.outlineColor.Packed());
    // Built in a string kept from frame to frame: a frame of text allocates nothing for it.
    std::string& key = scratchKey_;
    // LoadFile builds its names in the same string, so this key holds until the next text or file
    // is looked up. The cache keeps a copy of its own.
    key.assign(head);
    for (const auto& span : spans) {
        char c[12];
        std::snprintf(c, sizeof c, "%08x", span.color.Packed());
        key += c;
        key += span.text;
        // The separator closes the span, so the end of its text cannot be read together with the
        // colour digits of the next one.
        key += '\x1f';
    }
    Entry* e = Find(key);
    if (e == nullptr) {
        TextLayout::Layout(spans, scaled, scratch_.block);
        e = Store(key, RasterizeText(scratch_.block), true);
    }
    if (e == nullptr) {
        return;
    }
    // The outline reaches past the text's box; the box stays where the text is.
    const float pad = static_cast<float>(scaled.outline) / s;
    // A picture 104 wide at a scale of 2 with an outline of 2 has a pad of 1, so the text itself
    // is 50 wide in design units. Alignment uses this size, which keeps outlined and plain text in
    // the same place.
    const float w = static_cast<float>(e->width) / s - 2 * pad;
    const float h = static_cast<float>(e->height) / s - 2 * pad;
    float x = -pad;
    // The field's alignment holds for either direction.
    const TextAlign align = style.align;
    // Text without a width limit is aligned even when it overflows: 120 centred in a box of 100
    // starts at -10. Text with a limit that fills its box starts at the left, as its lines were
    // already placed by the layout.
    if (style.maxWidth <= 0 || w < boxWidth) {
        x += align == TextAlign::Center  ? (boxWidth - w) * 0.5f
             : align == TextAlign::Right ? boxWidth - w
                                         : 0.f;
    }
    const float y = -pad + (valign == VAlign::Middle   ? (boxHeight - h) * 0.5f
                            : valign == VAlign::Bottom ? boxHeight - h
                                                       : 0.f);
    DrawCached(*e, w + 2 * pad, h + 2 * pad, xform * Affine::Translate(x, y), alpha);
}

// Finds a picture file in the cache or loads it. The entry belongs to the cache, and a later Store
// may evict it, so it is for immediate use.
Canvas::Entry* Canvas::LoadFile(const std::string& path) {
    std::string& key = scratchKey_;
    key.assign("F");
    key += path;
    Entry* e = Find(key);
    // A file that failed once is remembered and not tried again, so a missing picture costs one
    // log line, not one each frame. For such a file e is null.
    if (e != nullptr || failedFiles_.contains(path)) {
        return e;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        engine::Log::Error("Canvas: cannot load picture " + path + ": " + IMG_GetError());
        failedFiles_[path] = true;
        return nullptr;
    }
    // One fixed layout of four bytes with alpha, whatever the file held, which Opaque needs in
    // order to read the pixels.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) {
        failedFiles_[path] = true;
        return nullptr;
    }
    return Store(key, argb);
}

bool Canvas::DrawImageFile(const std::string& path, float width, float height, const Affine& xform,
                           float alpha, Rgba tint) {
    Entry* e = LoadFile(path);
    if (e == nullptr) {
        return false;
    }
    // The default Rgba{} stands for no tint, and the picture may then be blended directly. A tint
    // is applied through the texture, so it needs one.
    if (tint == Rgba{}) {
        DrawCached(*e, width, height, xform, alpha);
    } else {
        DrawTexture(TextureOf(*e), nullptr, width, height, xform, alpha, tint);
    }
    return true;
}

// Draws a picture in nine parts: the corners keep their size, the edges stretch along one axis and
// the centre along both. The insets are left, top, right and bottom, in the picture's design
// units. False means the file could not be used.
bool Canvas::DrawImageFile9(const std::string& path, float naturalW, float naturalH,
                            const float insets[4], float width, float height, const Affine& xform,
                            float alpha, Rgba tint) {
    Entry* e = LoadFile(path);
    if (e == nullptr || naturalW <= 0 || naturalH <= 0) {
        return false;
    }
    // The file may have more pixels than the picture's design size (a sharper copy).
    const float fx = static_cast<float>(e->width) / naturalW;
    const float fy = static_cast<float>(e->height) / naturalH;
    // In a box 12 wide, insets of 10 are held to 6 each so that they meet without crossing. The
    // source keeps its full insets, so the corners are squeezed, not cropped.
    const float l = std::min(insets[0], width * 0.5f);
    const float t = std::min(insets[1], height * 0.5f);
    const float r = std::min(insets[2], width * 0.5f);
    const float b = std::min(insets[3], height * 0.5f);
    const float dx[4] = {0, l, width - r, width};
    const float dy[4] = {0, t, height - b, height};
    const int sx[4] = {0, static_cast<int>(std::lround(insets[0] * fx)),
                       e->width - static_cast<int>(std::lround(insets[2] * fx)), e->width};
    const int sy[4] = {0, static_cast<int>(std::lround(insets[1] * fy)),
                       e->height - static_cast<int>(std::lround(insets[3] * fy)), e->height};
    SDL_Texture* texture = TextureOf(*e);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int src[4] = {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const float w = dx[col + 1] - dx[col];
            const float h = dy[row + 1] - dy[row];
            // Parts without any area are passed over: a zero inset, or a centre that has closed up
            // as in a very narrow box.
            if (src[2] <= 0 || src[3] <= 0 || w <= 0 || h <= 0) {
                continue;
            }
            DrawTexture(texture, src, w, h, xform * Affine::Translate(dx[col], dy[row]), alpha,
                        tint);
        }
    }
    return true;
}

bool Canvas::DrawEmoji(const std::string& utf8, float width, float height, const Affine& xform,
                       float alpha, Rgba tint, float motion, std::uint32_t halo) {
    const Affine m = view_ * xform;
    // The smaller of the two scales is used, so the cell is no finer than the tighter axis can
    // show.
    const float scale = std::min(m.ScaleX(), m.ScaleY());
    if (scale <= 0 || width <= 0 || height <= 0) {
        return false;
    }
    // The picture keeps its aspect, as large as the box allows, centred; it is packed at that
    // pixel height.
    const float aspect = Emoji().Aspect(utf8);
    // Aspect is width over height. A box of 40 by 30 and a picture of aspect 2 give a height of
    // 20, so the width fits exactly.
    const float fitH = std::min(height, width / aspect);
    const int px = std::max(4, static_cast<int>(std::floor(fitH * scale)));
    // motion is the part of the scale that comes from an animation. Taking it out asks the atlas
    // for the size at rest, so a pulsing emoji keeps one cell: 48 pixels at a motion of 1.5 are
    // packed at 32 and enlarged by 1.5.
    const bool moving = motion > 0 && std::abs(motion - 1.f) > 0.001f;
    const int packed =
        moving ? std::max(4, static_cast<int>(std::floor(fitH * scale / motion))) : px;
    const EmojiAtlas::Cell* cell = Emoji().Get(utf8, packed, halo);
    if (cell == nullptr) {
        return false;
    }
    // A box larger than the largest cell stretches the cell to it; a picture in motion is its
    // size at rest, scaled.
    const float grow = cell->h < px || (moving && cell->h > px)
                           ? static_cast<float>(px) / static_cast<float>(cell->h)
                           : 1.f;
    // Cell pixels are divided by the scale to return to the units of the box, as the transform
    // multiplies by it again.
    const float w = static_cast<float>(cell->w) * grow / scale;
    const float h = static_cast<float>(cell->h) * grow / scale;
    Affine placed = xform * Affine::Translate((width - w) * 0.5f, (height - h) * 0.5f);
    if (m.AxisAligned()) {
        // Whole output pixels, so that the copy is exact.
        const auto p = (view_ * placed).Apply(0, 0);
        // If the corner falls at 10.3, it is moved by -0.3 pixels. The shift is divided by the
        // matrix's own scale because it is added before that scale applies.
        placed = xform * Affine::Translate((width - w) * 0.5f + (std::round(p.x) - p.x) / m.a,
                                           (height - h) * 0.5f + (std::round(p.y) - p.y) / m.d);
    }
    // Direct blending copies the picture as it is; a tinted one goes through the texture.
    if (tint == Rgba{} && cell->image && DrawDirect(*cell->image, w, h, placed, alpha)) {
        return true;
    }
    // The cell is a part of a shared atlas texture, so its place has to be given.
    const int src[4] = {cell->x, cell->y, cell->w, cell->h};
    DrawTexture(cell->texture, src, w, h, placed, alpha, tint);
    return true;
}

void Canvas::FillRect(float width, float height, Rgba color, const Affine& xform, float alpha) {
    const Affine m = view_ * xform;
    const SDL_Color c = ToSdl(color, alpha);
    if (c.a == 0) {
        return;
    }
    if (m.AxisAligned()) {
        const auto p = m.Apply(0, 0);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // Both edges are rounded and the width is their difference: 10.4 with a width of 5.2
        // covers 10 to 16. Rectangles that share an edge therefore meet without a gap.
        const long x0 = std::lround(p.x);
        const long y0 = std::lround(p.y);
        const SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0),
                         static_cast<int>(std::lround(p.x + m.a * width) - x0),
                         static_cast<int>(std::lround(p.y + m.d * height) - y0)};
        if (probe_ != nullptr) {
            probe_->Mix(Rgba{c.r, c.g, c.b, c.a}.Packed());
            // SDL fills a rectangle of negative size from its other corner.
            const int ax = std::min(r.x, r.x + r.w);
            const int ay = std::min(r.y, r.y + r.h);
            probe_->Touch({ax, ay, ax + std::abs(r.w), ay + std::abs(r.h)}, false);
            return;
        }
        // SDL draws the fill at once, so copies asked for before it must go out first. The colour
        // set above does not disturb them, as theirs is in the vertices.
        Flush();
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    // A turned rectangle cannot be an SDL rectangle, so it is drawn as two triangles without a
    // texture, coloured by the vertices.
    SDL_Vertex v[4];
    const float xs[4] = {0, width, width, 0};
    const float ys[4] = {0, 0, height, height};
    for (int i = 0; i < 4; ++i) {
        const auto p = m.Apply(xs[i], ys[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, c, {0, 0}};
    }
    if (probe_ != nullptr) {
        ProbeGeometry(*probe_, v, 4, software_);
        return;
    }
    Flush();
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuad, 6);
}

void Canvas::DrawLine(float x0, float y0, float x1, float y1, float width, Rgba color,
                      const Affine& xform, float alpha) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A line of no length has no direction to turn the rectangle to.
    if (len <= 0) {
        return;
    }
    // Link lines run along the grid: those are plain rectangles.
    if (dx == 0 || dy == 0) {
        // The width is spread evenly around the line: from (10, 0) to (10, 50) with a width of 4,
        // the rectangle starts at x = 8 and is 4 by 50. Upright rectangles also get clean pixel
        // edges.
        const float x = std::min(x0, x1) - (dx == 0 ? width * 0.5f : 0.f);
        const float y = std::min(y0, y1) - (dy == 0 ? width * 0.5f : 0.f);
        FillRect(dx == 0 ? width : std::abs(dx), dy == 0 ? width : std::abs(dy), color,
                 xform * Affine::Translate(x, y), alpha);
        return;
    }
    // The transforms below apply from right to left: the rectangle is raised by half its width so
    // that its middle runs along the axis, turned around its start, then moved to the first point.
    const float deg = std::atan2(dy, dx) * 180.f / 3.14159265358979f;
    // A line is a rectangle as long as the line and as tall as its width.
    FillRect(len, width, color,  // NOLINT(readability-suspicious-call-argument)
             xform * Affine::Translate(x0, y0) * Affine::Rotate(deg) *
                 Affine::Translate(0, -width * 0.5f),
             alpha);
}

namespace {

// A radial falloff; sparks have a brighter core.
SDL_Surface* MakeSprite(Canvas::Sprite sprite, int n) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to the range -1 to 1. With 32 pixels the first lies at
            // -0.96875 and the last at 0.96875, so the sprite is symmetric.
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) * 2.f - 1.f;
            const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) * 2.f - 1.f;
            const float r = std::sqrt(fx * fx + fy * fy);
            float a = std::clamp(1.f - r, 0.f, 1.f);
            // Halfway out, where a is 0.5, both kinds are near a quarter: 0.25 for the plain one,
            // about 0.22 for a spark. At the centre a spark reaches 1.6, which the next line caps,
            // and so it gets a small full core.
            a = sprite == Canvas::Sprite::Spark ? std::pow(a, 2.2f) + 0.6f * std::pow(a, 8.f)
                                                : a * a;
            a = std::min(a, 1.f);
            // The sprite is white and its form is in the alpha alone, so the colour can be given
            // when it is drawn.
            row[x] = (static_cast<Uint32>(std::lround(a * 255.f)) << 24) | 0x00ffffffu;
        }
    }
    return s;
}

}  // namespace

// The texture that DrawTriangles stretches over its meshes: one of 32 pixels per sprite, made on
// first use and scaled smoothly. Null for None means plain coloured triangles. A failed creation
// is tried again next time.
SDL_Texture* Canvas::SpriteTexture(Sprite sprite) {
    const int index = static_cast<int>(sprite);
    if (sprite == Sprite::None) {
        return nullptr;
    }
    if (sprites_[index] == nullptr) {
        SDL_Surface* s = MakeSprite(sprite, 32);
        if (s == nullptr) {
            return nullptr;
        }
        sprites_[index] = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (sprites_[index] != nullptr) {
            SDL_SetTextureScaleMode(sprites_[index], SDL_ScaleModeLinear);
        }
    }
    return sprites_[index];
}

// Finds or makes a sprite at exactly the given pixel size, packed into shared pages so that many
// sizes can go out in one batch.
const Canvas::SpriteCell* Canvas::SizedSprite(Sprite sprite, int pixels) {
    // DrawSprite limits the size to 256, below the step of 1000, so keys do not collide: sprite 2
    // at 40 pixels is 2040. BlendSpriteDirect forms its keys in the same way.
    const int key = static_cast<int>(sprite) * 1000 + pixels;
    auto it = sizedSprites_.find(key);
    if (it != sizedSprites_.end()) {
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    // The cell is entered before anything can fail. If a step below does, it stays without a
    // texture, and later calls return null at once and do not try again.
    SpriteCell& cell = sizedSprites_[key];
    // Shelves of cells a pixel apart; a page fills before the next is made. A sprite is copied
    // 1:1 to whole pixels, so its neighbours are never sampled.
    const int side = pixels + 1;
    SpritePage* page = spritePages_.empty() ? nullptr : &spritePages_.back();
    // The row is full, so the next one starts below its tallest cell. After sprites of 20 and 30
    // pixels, which take 21 and 31, the next shelf begins 31 lower.
    if (page != nullptr && page->cursorX + side > kSpritePage) {
        page->shelfY += page->shelfH;
        page->shelfH = 0;
        page->cursorX = 0;
    }
    if (page == nullptr || page->shelfY + side > kSpritePage) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kSpritePage, kSpritePage);
        if (t == nullptr) {
            engine::Log::Error(std::string("Canvas: no texture for sprites: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // A new texture has undefined contents, so the page is cleared to transparent before the
        // first cell goes in.
        const std::vector<Uint32> clear(static_cast<std::size_t>(kSpritePage) * kSpritePage, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), kSpritePage * 4);
        spritePages_.push_back(SpritePage{t});
        page = &spritePages_.back();
    }
    SDL_Surface* s = MakeSprite(sprite, pixels);
    if (s == nullptr) {
        return nullptr;
    }
    // Cells only ever fill unused parts of a page: copies waiting to be drawn stay right.
    const SDL_Rect at{page->cursorX, page->shelfY, pixels, pixels};
    SDL_UpdateTexture(page->texture, &at, s->pixels, s->pitch);
    SDL_FreeSurface(s);
    cell = SpriteCell{page->texture, at.x, at.y};
    page->cursorX += side;
    page->shelfH = std::max(page->shelfH, side);
    return &cell;
}

// Draws a sprite centred on a point given in view units. The size is rounded to whole pixels and
// the sprite made at that size, so it is copied without scaling.
void Canvas::DrawSprite(Sprite sprite, float x, float y, float size, Rgba color, bool additive) {
    const float px = size * view_.a;
    if (px < 0.5f || color.a == 0) {
        return;
    }
    if (sprite == Sprite::None) {
        FillRect(size, size, color, Affine::Translate(x - size * 0.5f, y - size * 0.5f), 1);
        return;
    }
    const int n = std::clamp(static_cast<int>(std::lround(px)), 1, 256);
    const auto c0 = view_.Apply(x, y);
    if (probe_ != nullptr) {
        // The corner comes from the centre and the rounded size, by the same sum as in both
        // painting paths below; the probe must name the very pixels they would cover.
        const int sx = static_cast<int>(std::lround(c0.x - static_cast<float>(n) * 0.5f));
        const int sy = static_cast<int>(std::lround(c0.y - static_cast<float>(n) * 0.5f));
        probe_->Mix(static_cast<std::uint32_t>(sprite) * 1000u + static_cast<std::uint32_t>(n));
        probe_->Mix(color.Packed());
        probe_->Mix(additive ? 1 : 0);
        probe_->Touch({sx, sy, sx + n, sy + n}, false);
        return;
    }
    // With a direct target the sprite is blended by hand from its coverage; otherwise it is copied
    // from a page.
    if (direct_ != nullptr) {
        BlendSpriteDirect(
            sprite, n, static_cast<int>(std::lround(c0.x - static_cast<float>(n) * 0.5f)),
            static_cast<int>(std::lround(c0.y - static_cast<float>(n) * 0.5f)), color, additive);
        return;
    }
    const SpriteCell* cell = SizedSprite(sprite, n);
    if (cell == nullptr) {
        return;
    }
    const SDL_Rect src{cell->x, cell->y, n, n};
    const auto c = view_.Apply(x, y);
    const SDL_Rect dst{static_cast<int>(std::lround(c.x - static_cast<float>(n) * 0.5f)),
                       static_cast<int>(std::lround(c.y - static_cast<float>(n) * 0.5f)), n, n};
    Copy(cell->texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, &src, dst,
         SDL_Color{color.r, color.g, color.b, color.a});
}

// Blends one sprite into the surface row by row. The coverage and the filled span of each row are
// worked out once per sprite and size, then reused for any colour.
void Canvas::BlendSpriteDirect(Sprite sprite, int n, int x0, int y0, Rgba color, bool additive) {
    const int key = static_cast<int>(sprite) * 1000 + n;
    auto it = spriteMasks_.find(key);
    if (it == spriteMasks_.end()) {
        SDL_Surface* s = MakeSprite(sprite, n);
        // Eight clear bytes past the last row: a row's last few are read eight at a time.
        std::vector<std::uint8_t> mask(static_cast<size_t>(n) * static_cast<size_t>(n) + 8, 0);
        // If the sprite could not be made, the mask stays zero. Its rows then all count as empty,
        // so it draws nothing and is not tried again.
        if (s != nullptr) {
            for (int y = 0; y < n; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < n; ++x) {
                    mask[static_cast<size_t>(y * n + x)] = static_cast<std::uint8_t>(row[x] >> 24);
                }
            }
            SDL_FreeSurface(s);
        }
        SpriteMask sm;
        // from is the first covered column of a row and to is one past the last. The corners of a
        // round sprite are empty, and this spares reading them. In a row without coverage both end
        // up at n, so it is skipped.
        sm.from.assign(static_cast<size_t>(n), 0);
        sm.to.assign(static_cast<size_t>(n), 0);
        for (int y = 0; y < n; ++y) {
            const std::uint8_t* row = mask.data() + static_cast<size_t>(y) * static_cast<size_t>(n);
            int lo = 0;
            int hi = n;
            while (lo < hi && row[lo] == 0) {
                ++lo;
            }
            while (hi > lo && row[hi - 1] == 0) {
                --hi;
            }
            sm.from[static_cast<size_t>(y)] = static_cast<std::int16_t>(lo);
            sm.to[static_cast<size_t>(y)] = static_cast<std::int16_t>(hi);
        }
        sm.coverage = std::move(mask);
        it = spriteMasks_.emplace(key, std::move(sm)).first;
    }
    // Earlier drawing must reach the pixels before the sprite is blended over it.
    SDL_RenderFlush(renderer_);
    int cx = 0, cy = 0, cw = 0, ch = 0;
    if (!DirectClip(cx, cy, cw, ch)) {
        return;
    }
    // The sprite's box is cut to the visible area here, because the writes below go straight to
    // memory and nothing else would stop them at the edge.
    const int xs = std::max(x0, cx);
    const int ys = std::max(y0, cy);
    const int xe = std::min(x0 + n, cx + cw);
    const int ye = std::min(y0 + n, cy + ch);
    const SpriteMask& sm = it->second;
    const SpriteTint tint{color.r, color.g, color.b, color.a, additive};
    for (int y = ys; y < ye; ++y) {
        // Only the row's covered columns, clipped.
        const auto my = static_cast<size_t>(y - y0);
        // With x0 at 10, a row covered from 3 to 29 spans the screen columns 13 to 39. If the clip
        // starts at 20, drawing starts there and reads the coverage from column 10.
        const int from = std::max(xs, x0 + sm.from[my]);
        const int to = std::min(xe, x0 + sm.to[my]);
        if (from >= to) {
            continue;
        }
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(direct_->pixels) + y * direct_->pitch);
        BlendMaskRow(sm.coverage.data() + my * static_cast<size_t>(n) + (from - x0), row + from,
                     to - from, direct_->w - from, tint);
    }
}

// Draws a mesh in view units, textured with a sprite or plain, in one call that does not join the
// batches.
void Canvas::DrawTriangles(Sprite sprite, const std::vector<Vertex>& vertices,
                           const std::vector<int>& indices, bool additive) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    // Fetched before the probe is asked, so that the address mixed in is the one painting would
    // use.
    SDL_Texture* t = SpriteTexture(sprite);
    if (probe_ != nullptr) {
        probe_->Mix(reinterpret_cast<std::uintptr_t>(t));
        probe_->Mix(additive ? 1 : 0);
        // The same points joined in another order give another picture, so the indices are mixed
        // in as well.
        for (const int i : indices) {
            probe_->Mix(static_cast<std::uint32_t>(i));
        }
        PixelRect box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (const Vertex& vx : vertices) {
            const auto p = view_.Apply(vx.x, vx.y);
            probe_->MixFloat(p.x);
            probe_->MixFloat(p.y);
            probe_->MixFloat(vx.u);
            probe_->MixFloat(vx.v);
            probe_->Mix(vx.color.Packed());
            box = GrowBox(box, p.x, p.y);
        }
        probe_->Touch(box, software_);
        return;
    }
    // A buffer kept between calls; it grows to the largest mesh and then needs no more allocation.
    std::vector<SDL_Vertex>& v = sdlVertices_;
    v.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const auto p = view_.Apply(vertices[i].x, vertices[i].y);
        const Rgba c = vertices[i].color;
        v[i] = SDL_Vertex{{p.x, p.y}, {c.r, c.g, c.b, c.a}, {vertices[i].u, vertices[i].v}};
    }
    const SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    Flush();
    // SDL takes the blend mode from the texture when there is one and from the renderer when there
    // is none, so it is set on whichever applies.
    if (t != nullptr) {
        SDL_SetTextureBlendMode(t, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
    // Back to normal blending, which FillRect and FillOutputRect count on; after an additive mesh
    // they would brighten what lies below instead of covering it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

}  // namespace render
