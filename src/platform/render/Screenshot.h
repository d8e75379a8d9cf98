#pragma once

#include <memory>
#include <string>

namespace ui {
class GRoot;
}

namespace render {

class Offscreen;

// Draws the interface tree with the software renderer into memory and writes it as PNG: the
// same pixels on any machine, no display needed. Keeps its target (and its cached textures)
// between shots.
class Screenshot {
  public:
    Screenshot(int width = 640, int height = 1136);
    ~Screenshot();
    // Logs and returns false when the picture cannot be drawn or written.
    bool Save(ui::GRoot& root, const std::string& path);
    // Draws without writing (benchmarks, pixel checks).
    bool Draw(ui::GRoot& root);
    Offscreen& target() { return *target_; }

  private:
    std::unique_ptr<Offscreen> target_;
};

}  // namespace render
