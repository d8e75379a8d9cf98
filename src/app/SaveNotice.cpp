#include "app/SaveNotice.h"

#include <memory>

#include "platform/engine/PlatformStore.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"

namespace {

using Problem = engine::KeyValueStore::WriteProblem;

const char* Reason(Problem problem) {
    switch (problem) {
        case Problem::ReadOnly:
            return "The folder of the saved game is read-only.";
        case Problem::Locked:
            return "Another copy of Pelmora is using the saved game.";
        case Problem::DiskFull:
            return "The disk is full.";
        case Problem::NotAFile:
            return "A folder stands where the saved game belongs.";
        case Problem::NoFolder:
            return "The folder for the saved game cannot be made.";
        case Problem::Failed:
        case Problem::None:
            break;
    }
    return "The saved game cannot be written.";
}

}  // namespace

std::string SaveNotice::Text(Problem problem) {
    if (problem == Problem::None) {
        return {};
    }
    return std::string(kTitle) + "\n" + Reason(problem) +
           " What you play now is lost when the game closes; the game keeps trying to save.";
}

void SaveNotice::Update() {
    const Problem problem = engine::PlatformStore::SaveProblem();
    if (problem != shown_) {
        Show(problem);
    }
}

void SaveNotice::Show(Problem problem) {
    shown_ = problem;
    if (notice_ != nullptr) {
        notice_->Dispose();
        notice_ = nullptr;
    }
    if (problem == Problem::None) {
        return;
    }
    constexpr float kMargin = 16;
    constexpr float kPadding = 18;
    const float width = ui::GRoot::kDesignWidth - 2 * kMargin;
    auto panel = std::make_unique<ui::GComponent>();
    panel->name(kName);
    panel->touchable(false);

    auto text = std::make_unique<ui::GTextField>();
    text->name("text");
    ui::TextFormat format;
    format.style.size = 23;
    format.style.bold = true;
    format.color = ui::Color::White();
    format.align = ui::AlignType::Center;
    format.verticalAlign = ui::VertAlignType::Middle;
    text->format(format);
    text->SetSize(width - 2 * kPadding, 0);
    text->autoSize(ui::AutoSizeType::Height);
    text->markup(true);
    const std::string plain = Text(problem);
    text->text("[color=#FFE08A]" + plain.substr(0, plain.find('\n')) + "[/color]" +
               plain.substr(plain.find('\n')));
    const float height = text->height() + 2 * kPadding;
    text->SetXY(kPadding, kPadding);

    auto back = std::make_unique<ui::GGraph>();
    back->name("back");
    back->SetSize(width, height);
    back->DrawRoundRect(18, 2, ui::Color{255, 214, 140, 255}, ui::Color{168, 52, 38, 240});
    back->shadow({ui::Color{0, 0, 0, 110}, 12, {0, 6}});

    panel->SetSize(width, height);
    panel->SetXY(kMargin, kMargin);
    panel->AddChild(std::move(back));
    panel->AddChild(std::move(text));
    notice_ = root_.Add(std::move(panel));
    notice_->SetRenderLayerDeep(kRenderLayer);
}
