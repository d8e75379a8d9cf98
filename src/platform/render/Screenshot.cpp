/*
 * Fits the interface tree into an offscreen target and writes the picture out as PNG. Saving
 * always draws afresh first, and a target that failed to set up stops both steps before its canvas
 * is touched.
 */
#include "platform/render/Screenshot.h"

#include <SDL.h>

#include "platform/engine/Log.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Offscreen.h"
#include "platform/render/TreeRenderer.h"

namespace render {

Screenshot::Screenshot(int width, int height)
    : target_(std::make_unique<Offscreen>(width, height)) {}

Screenshot::~Screenshot() = default;

bool Screenshot::Draw(ui::GRoot& root) {
    if (!target_->ok()) {
        return false;
    }
    Canvas& c = target_->canvas();
    // The smaller of the two ratios keeps the whole design area visible without distortion. Half
    // of what is left over on each axis becomes the offset, which centres the picture between bars
    // of the clear colour.
    const float scale = std::min(static_cast<float>(target_->width()) / GameWindow::kDesignWidth,
                                 static_cast<float>(target_->height()) / GameWindow::kDesignHeight);
    c.SetView(scale,
              (static_cast<float>(target_->width()) - GameWindow::kDesignWidth * scale) * 0.5f,
              (static_cast<float>(target_->height()) - GameWindow::kDesignHeight * scale) * 0.5f);
    c.BeginFrame(Rgba{18, 22, 34, 255});
    TreeRenderer::Draw(c, root);
    c.Flush();
    SDL_RenderPresent(c.Renderer());
    return true;
}

bool Screenshot::Save(ui::GRoot& root, const std::string& path) {
    if (!Draw(root)) {
        engine::Log::Error("Screenshot: no offscreen target for " + path);
        return false;
    }
    return target_->SavePng(path);
}

}  // namespace render
