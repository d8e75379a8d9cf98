#include "platform/ui/Direction.h"

#include <any>

#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GTextField.h"

namespace ui {

void ApplyDirection(GComponent* com, bool rtl) {
    if (com == nullptr) {
        return;
    }
    if (Controller* c = com->FindController("rtl")) {
        c->selectedIndex(rtl ? 1 : 0);
    }
    for (int i = 0; i < com->numChildren(); ++i) {
        auto* text = dynamic_cast<GTextField*>(com->GetChildAt(i));
        if (text == nullptr) {
            continue;
        }
        if (!text->data().has_value()) {
            text->data(text->format().align);
        }
        const auto* designed = std::any_cast<AlignType>(&text->data());
        if (designed == nullptr) {
            continue;
        }
        AlignType align = *designed;
        if (rtl && align != AlignType::Center) {
            align = align == AlignType::Left ? AlignType::Right : AlignType::Left;
        }
        if (text->format().align != align) {
            TextFormat f = text->format();
            f.align = align;
            text->format(f);
        }
    }
}

}  // namespace ui
