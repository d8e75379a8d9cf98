#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Affine.h"
#include "platform/render/PixelRect.h"
#include "platform/render/Rgba.h"
#include "platform/render/ShapeRaster.h"
#include "platform/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Color;

namespace render {

class EmojiAtlas;

// A vertex of drawn triangles in design coordinates.
struct Vertex {
    float x = 0;
    float y = 0;
    Rgba color;
    float u = 0;
    float v = 0;
};

enum class VAlign { Top, Middle, Bottom };

// Draws in design coordinates onto an SDL renderer (the window's or a software one): shapes with
// smooth edges, gradients and soft shadows, text, pictures from files, emoji pictures and
// triangles. Everything drawn is rasterised once at the output's pixel size and kept as a texture
// until it goes unused while the cache is over its budget.
class Canvas {
  public:
    // With a direct target (the surface of a software renderer) sprites are blended straight into
    // its pixels, which is many times faster than a software copy per particle.
    explicit Canvas(SDL_Renderer* renderer, SDL_Surface* directTarget = nullptr);
    bool HasDirectTarget() const { return direct_ != nullptr; }
    // The pixels of a software window are a new surface after every resize: the direct target
    // follows them. A target of another layout, or none, draws through textures.
    void SetDirectTarget(SDL_Surface* target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }

    // Output pixel = design point * scale + offset (letterboxing and high-DPI).
    void SetView(float scale, float offsetX, float offsetY);
    float ViewScale() const { return view_.a; }
    const Affine& View() const { return view_; }

    // Readies the cache for a frame and clears the whole output.
    void BeginFrame(Rgba clear);
    // Readies the cache for a frame and leaves the pixels as they are (a frame drawn over the
    // last one, only where it changed).
    void PrepareFrame();
    void FillOutputRect(int x, int y, int w, int h, Rgba color);

    // A shape of the given design size (the description's pixel size is filled in from it).
    void DrawShape(ShapeSpec desc, float width, float height, const Affine& xform, float alpha);
    // Text laid out in a box of the given design size.
    void DrawText(const std::string& markup, const TextStyle& style, Rgba color, float boxWidth,
                  float boxHeight, VAlign valign, const Affine& xform, float alpha);
    void DrawTextSpans(std::span<const TextSpan> spans, const TextStyle& style, float boxWidth,
                       float boxHeight, VAlign valign, const Affine& xform, float alpha);
    // Buffers a frame's drawing fills and hands back here (the spans of a recoloured text, the
    // triangles of an effect): kept from frame to frame, so that a steady frame allocates
    // nothing for them. Their contents are the caller's until its next draw call.
    struct Scratch {
        std::vector<TextSpan> spans;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        TextBlock block;  // the layout of a text not yet cached
    };
    Scratch& scratch() { return scratch_; }
    // A picture file (PNG); false when it cannot be loaded (logged once).
    bool DrawImageFile(const std::string& path, float width, float height, const Affine& xform,
                       float alpha, Rgba tint = Rgba{});
    // A stretchable picture: the borders (insets left, top, right, bottom in design units at the
    // picture's natural size naturalW x naturalH) keep their size, the middle stretches.
    bool DrawImageFile9(const std::string& path, float naturalW, float naturalH,
                        const float insets[4], float width, float height, const Affine& xform,
                        float alpha, Rgba tint = Rgba{});
    // An emoji picture (one emoji, possibly a sequence) scaled to the box. motion: the scale
    // of an animation on the object (a tile flying in, shrinking or pulsing; 1 at rest); the
    // picture is packed at its size at rest and scaled by the animation, so an animation packs
    // nothing new.
    // `halo` is the ARGB colour of a ring around the picture (EmojiAtlas::Get), 0 for none.
    bool DrawEmoji(const std::string& utf8, float width, float height, const Affine& xform,
                   float alpha, Rgba tint = Rgba{}, float motion = 1.f, std::uint32_t halo = 0);
    // A rectangle of solid colour.
    void FillRect(float width, float height, Rgba color, const Affine& xform, float alpha);
    // A line of the given width between two points of the xform's space.
    void DrawLine(float x0, float y0, float x1, float y1, float width, Rgba color,
                  const Affine& xform, float alpha);
    // Triangles in design coordinates, textured by the given kind of soft sprite or plain.
    enum class Sprite { None, SoftDot, Spark };
    void DrawTriangles(Sprite sprite, const std::vector<Vertex>& vertices,
                       const std::vector<int>& indices, bool additive);

    // A round sprite centred on a design point, size its diameter; drawn as a plain copy of a
    // texture made for that pixel size, the fastest thing a software renderer can do.
    void DrawSprite(Sprite sprite, float x, float y, float size, Rgba color, bool additive);

    // Draws a texture (or part of it) over a box of the given design size.
    void DrawTexture(SDL_Texture* texture, const int* srcRect, float width, float height,
                     const Affine& xform, float alpha, Rgba tint = Rgba{});

    EmojiAtlas& Emoji();

    // On a GPU, copies that follow one another from the same texture with the same blending
    // wait here and go out as one draw call. Flush sends what waits; whoever draws with the
    // renderer itself, changes its clip or target, or presents calls it first.
    void Flush();
    // The renderer's clip (null: none); a change of clip first draws what waits.
    void SetClip(const SDL_Rect* rect);

    // What drawing would put on the output, without drawing: while a probe is set, each output
    // operation folds everything its pixels depend on (the picture, where it goes, colour and
    // blending) into `hash` and its rectangle into `bounds`, and draws nothing. The pictures are
    // still made and cached, so that the drawing that follows finds them. Operations whose pixels
    // depend on where a clip cuts them (the software renderer's stretched copies and triangles)
    // are listed in `clipBound`: a clip must leave them whole to draw them as a full frame does.
    struct Probe {
        std::uint64_t hash = 0;
        PixelRect bounds;
        std::vector<PixelRect>* clipBound = nullptr;
        void Mix(std::uint64_t value) {
            hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
        }
        void MixFloat(float value);
        void Touch(const PixelRect& r, bool clipSensitive);
    };
    void SetProbe(Probe* probe) { probe_ = probe; }
    // Moves on whenever a picture that may have been drawn is dropped, or the view or target
    // changes: pixels drawn earlier can then no longer be told by the picture's identity.
    std::uint64_t generation() const { return generation_; }

    struct Stats {
        int cachedTextures = 0;
        std::size_t cachedBytes = 0;
        int rasterised = 0;  // since the canvas was made
    };
    Stats GetStats() const;
    // The cache's budget follows the output's size unless it is set here.
    void SetCacheBudget(std::size_t bytes) {
        budget_ = bytes;
        budgetFixed_ = true;
    }
    std::size_t CacheBudget() const { return budget_; }
    static constexpr std::size_t kMinBudget = 12u << 20;
    static constexpr std::size_t kMaxBudget = 24u << 20;

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::size_t bytes = 0;
        bool opaque = false;
        bool nearest = false;  // drawn stretched from a narrow raster
        std::list<std::string>::iterator lru;
        std::shared_ptr<class DirectImage> image;  // software targets only
        // Texts, listed apart so that a text gone from the screen gives its place to a new one.
        bool text = false;
        std::uint64_t usedFrame = 0;
        std::list<Entry*>::iterator textPos;
    };
    Entry* Find(const std::string& key);
    Entry* LoadFile(const std::string& path);
    // Draws a cached picture, straight into the pixels when that is exact (1:1, opaque target).
    void DrawCached(Entry& e, float width, float height, const Affine& xform, float alpha);
    // The entry's texture, made from its copy in memory the first time one is needed.
    SDL_Texture* TextureOf(Entry& e);
    void Configure(Entry& e, SDL_Texture* texture);
    static std::size_t Cost(const Entry& e);
    bool DrawDirect(const DirectImage& image, float width, float height, const Affine& xform,
                    float alpha, int stretchCap = -1);
    bool DirectClip(int& x, int& y, int& w, int& h);
    Entry* Store(const std::string& key, SDL_Surface* surface, bool text = false);
    // A text drawn in neither this frame nor the one before is off the screen: a new text takes
    // its entry, key, buffers and all, so that a label that changes every second allocates
    // nothing. Null when there is no such text (or the target draws through textures).
    Entry* Reuse(const std::string& key, SDL_Surface* surface);
    void Evict();
    SDL_Texture* SpriteTexture(Sprite sprite);
    // A sprite made for its pixel size, packed with the others on shared pages so that copies of
    // many sizes go out together; null when no page can be made.
    struct SpriteCell {
        SDL_Texture* texture = nullptr;
        int x = 0;
        int y = 0;
    };
    const SpriteCell* SizedSprite(Sprite sprite, int pixels);
    // Copies `src` of the texture (null: all of it) to `dst`, modulated by `color`: at once in
    // software, else queued for Flush.
    // `blend` is an SDL_BlendMode.
    void Copy(SDL_Texture* texture, int blend, const SDL_Rect* src, const SDL_Rect& dst,
              const SDL_Color& color);
    void Queue(SDL_Texture* texture, int blend, const SDL_Vertex* quad);

    SDL_Renderer* renderer_;
    Affine view_;
    std::unordered_map<std::string, Entry> cache_;
    std::list<std::string> lru_;  // most recently used first
    std::list<Entry*> texts_;     // the text entries, most recently used first
    std::uint64_t frame_ = 0;     // counts PrepareFrame
    std::unordered_map<std::string, bool> failedFiles_;
    // The cache's name of each shape drawn lately, so that a frame makes no string per shape.
    std::unordered_map<ShapeSpec, std::string, ShapeSpecHash> shapeKeys_;
    static constexpr std::size_t kMaxShapeKeys = 4096;
    // Where the names of texts and files are put together for a lookup, reused.
    std::string scratchKey_;
    Scratch scratch_;
    std::vector<SDL_Vertex> sdlVertices_;
    // The copies waiting for Flush, in runs of one texture and blend mode drawn in order. A copy
    // joins an earlier run of its kind when it overlaps nothing drawn after that run began: the
    // pixels are then the same as in the order drawn.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Overlaps(const Box& o) const {
            return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
    };
    struct Batch {
        SDL_Texture* texture = nullptr;
        int blend = 0;
        Box bounds;
        std::vector<Box> boxes;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Batch> batches_;  // those past batchCount_ only keep their buffers
    std::size_t batchCount_ = 0;
    std::size_t bytes_ = 0;
    std::size_t budget_ = kMaxBudget;
    bool budgetFixed_ = false;
    int rasterised_ = 0;
    SDL_Texture* sprites_[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<EmojiAtlas> emoji_;
    struct SpritePage {
        SDL_Texture* texture = nullptr;
        int shelfY = 0;
        int shelfH = 0;
        int cursorX = 0;
    };
    static constexpr int kSpritePage = 1024;
    std::vector<SpritePage> spritePages_;
    std::unordered_map<int, SpriteCell> sizedSprites_;
    // A sprite's coverage at one size, with each row's first and last covered column + 1.
    struct SpriteMask {
        std::vector<std::uint8_t> coverage;
        std::vector<std::int16_t> from, to;
    };
    std::unordered_map<int, SpriteMask> spriteMasks_;
    SDL_Surface* direct_ = nullptr;
    Probe* probe_ = nullptr;
    std::uint64_t generation_ = 1;
    bool software_ = false;
    void BlendSpriteDirect(Sprite sprite, int n, int x0, int y0, Rgba color, bool additive);
};

}  // namespace render
