#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/KeyValueStore.h"

namespace ui {
class GComponent;
class GRoot;
}  // namespace ui

// Tells the player on screen, for as long as it lasts, that progress cannot be saved and why.
// It watches the platform store every frame: the notice appears when the store cannot be
// written (at start or at a later flush) and goes when a write gets through again. It lies
// above everything and takes no touches.
class SaveNotice : public engine::Component {
  public:
    static constexpr const char* kName = "saveNotice";
    static constexpr int kRenderLayer = 20;

    explicit SaveNotice(ui::GRoot& root) : root_(root) {}

    // The notice's text for a problem in an interface language (English for a name that is not
    // one): the title, a line break, the reason and what it means; empty for None.
    static std::string Text(engine::KeyValueStore::WriteProblem problem,
                            const std::string& language = "English");

    void Start() override { Update(); }
    void Update() override;

    // The notice on the root, or null while there is nothing to tell.
    ui::GComponent* notice() const { return notice_; }

  private:
    void Show(engine::KeyValueStore::WriteProblem problem);

    ui::GRoot& root_;
    ui::GComponent* notice_ = nullptr;
    engine::KeyValueStore::WriteProblem shown_ = engine::KeyValueStore::WriteProblem::None;
    std::string language_;
};
