/*
 * Turns a component's layout to right-to-left or back in three independent steps: the "rtl"
 * controller, the "mirror" controller with the positions of the direct children, and the alignment
 * of direct text children. Each step is skipped when the component lacks what it needs. The page
 * of "mirror" and the alignment kept in a text's data are the memory that makes repeated calls
 * harmless to the layout.
 */
#include "platform/ui/Direction.h"

#include <any>

#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/Gear.h"

namespace ui {

namespace {

// Where a piece placed at `x` lies once mirrored across a parent `width` wide.
float MirroredX(const GObject& piece, float x, float width) {
    // With the pivot as anchor, x names the pivot point and not the left edge, so the anchor is
    // taken off before mirroring and added back after. In a parent 100 wide, a piece 20 wide at x
    // 10 goes to 70; with a centred anchor, x 20 goes to 80.
    const float anchor = piece.pivotAsAnchor() ? piece.pivotX() * piece.width() : 0;
    return width - (x - anchor) - piece.width() + anchor;
}

void MirrorPieces(GComponent& com) {
    const float width = com.width();
    for (int i = 0; i < com.numChildren(); ++i) {
        GObject* piece = com.GetChildAt(i);
        if (Gear* gear = piece->GetGear(GearType::XY); gear != nullptr) {
            if (const Controller* pages = gear->controller(); pages != nullptr) {
                for (int p = 0; p < pages->pageCount(); ++p) {
                    if (const GearState* stored = gear->StateFor(p); stored != nullptr) {
                        GearState s = *stored;
                        s.xy.x = MirroredX(*piece, s.xy.x, width);
                        gear->SetState(p, s);
                    }
                }
            }
            // The default state is mirrored too, as it is kept apart from the states stored per
            // page.
            GearState d = gear->defaultState();
            d.xy.x = MirroredX(*piece, d.xy.x, width);
            gear->SetDefault(d);
        }
        // Stored by the gear for the page shown, the same place as just mirrored.
        piece->SetXY(MirroredX(*piece, piece->x(), width), piece->y());
    }
}

}  // namespace

void ApplyDirection(GComponent* com, bool rtl) {
    if (com == nullptr) {
        return;
    }
    if (Controller* c = com->FindController("rtl")) {
        c->selectedIndex(rtl ? 1 : 0);
    }
    // Mirroring twice gives the old place back while the widths stay the same, so one routine
    // serves both directions.
    if (Controller* m = com->FindController("mirror");
        m != nullptr && (m->selectedIndex() == 1) != rtl) {
        MirrorPieces(*com);
        m->selectedIndex(rtl ? 1 : 0);
    }
    for (int i = 0; i < com->numChildren(); ++i) {
        auto* text = dynamic_cast<GTextField*>(com->GetChildAt(i));
        if (text == nullptr) {
            continue;
        }
        // Must happen before the alignment is first changed, or the flipped side would be taken
        // for the designed one.
        if (!text->data().has_value()) {
            text->data(text->format().align);
        }
        const auto* designed = std::any_cast<AlignType>(&text->data());
        // The data holds something other than an alignment, so this text is left as it is.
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
