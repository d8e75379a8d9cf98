/*
 * Turns touches into the pressed and selected state of a button and shows that state as a page of
 * its "button" controller. Touch and setter paths end in UpdateState, which picks the page from
 * the flags. A tap goes through ApplyClickState, whether it comes from a real touch or from
 * FireClick. A related controller works both ways: a radio tap selects its page, and its changed
 * handler sets the selected flag.
 */
#include "platform/ui/GButton.h"

#include "platform/ui/Controller.h"
#include "platform/ui/GRoot.h"

namespace ui {

void GButton::ConstructExtension() {
    titleObject_ = FindChild("title");
    iconObject_ = FindChild("icon");
    buttonController_ = FindController("button");
    // The designed text is taken over only when no title was set before; the icon follows the same
    // rule.
    if (titleObject_ != nullptr && title_.empty())
        title_ = titleObject_->text();
    if (iconObject_ != nullptr && icon_.empty())
        icon_ = iconObject_->icon();
    UpdateState();
}

GButton::~GButton() {
    // The controller belongs to an ancestor, which is torn down after its children.
    if (related_ != nullptr && !relatedToken_.expired())
        related_->RemoveChangedHandler(relatedHandler_);
}

void GButton::SetRelatedController(Controller* controller, int page) {
    // The old controller is left first, so the button listens to one controller at most.
    if (related_ != nullptr && !relatedToken_.expired())
        related_->RemoveChangedHandler(relatedHandler_);
    related_ = controller;
    relatedToken_ = controller ? controller->token() : std::weak_ptr<void>();
    relatedPage_ = page;
    relatedHandler_ = 0;
    if (related_ == nullptr)
        return;
    // The controller runs a snapshot of its handlers, so this one may still be called after an
    // earlier handler destroyed the button. The token is tested before this is used.
    std::weak_ptr<void> alive = token();
    relatedHandler_ = related_->AddChangedHandler([this, alive](Controller& c) {
        if (!alive.expired())
            selected(c.selectedIndex() == relatedPage_);
    });
    // The handler reports later changes only, so the present page is read once here.
    selected(related_->selectedIndex() == relatedPage_);
}

void GButton::HandleChildrenChanged() {
    // The title and icon children may be replaced by code; never keep a pointer to a gone one.
    if (titleObject_ != nullptr && GetChildIndex(titleObject_) < 0)
        titleObject_ = nullptr;
    if (iconObject_ != nullptr && GetChildIndex(iconObject_) < 0)
        iconObject_ = nullptr;
}

void GButton::title(const std::string& value) {
    title_ = value;
    if (titleObject_ != nullptr)
        titleObject_->text(value);
    UpdateGear(GearType::Text);
}

void GButton::icon(const std::string& value) {
    icon_ = value;
    if (iconObject_ != nullptr)
        iconObject_->icon(value);
    UpdateGear(GearType::Icon);
}

void GButton::selected(bool value) {
    // A common button cannot stay selected, whoever asks, the related controller included.
    if (mode_ == ButtonMode::Common)
        value = false;
    if (value == selected_)
        return;
    selected_ = value;
    UpdateState();
}

void GButton::mode(ButtonMode value) {
    mode_ = value;
    if (mode_ == ButtonMode::Common)
        selected(false);
}

// Looks for "disabled" first when grayed, then for the page named after the state, then falls back
// to index 0 or 1 if there are two pages. With pages "a" and "b", a pressed button shows page 1.
// If nothing fits, the controller keeps its page.
void GButton::UpdateState() {
    if (buttonController_ == nullptr)
        return;
    const bool down = selected_ || pressed_;
    int page = -1;
    if (grayed() && buttonController_->HasPage("disabled")) {
        page = buttonController_->PageIndex("disabled");
    } else if (buttonController_->HasPage(down ? "down" : "up")) {
        page = buttonController_->PageIndex(down ? "down" : "up");
    } else if (buttonController_->pageCount() >= 2) {
        page = down ? 1 : 0;
    }
    if (page >= 0)
        buttonController_->selectedIndex(page);
}

void GButton::ApplyClickState() {
    if (changeStateOnClick_) {
        if (mode_ == ButtonMode::Check) {
            selected(!selected_);
        } else if (mode_ == ButtonMode::Radio) {
            selected(true);
            // This calls back into the button's own handler, which finds it selected already and
            // stops. Other buttons tied to the same controller are deselected by theirs.
            if (related_ != nullptr && !relatedToken_.expired() && relatedPage_ >= 0)
                related_->selectedIndex(relatedPage_);
        }
    }
    if (!sound_.empty())
        GRoot::inst().PlayOneShotSound(sound_, soundVolume_);
}

void GButton::HandleClickBubble(EventContext& context) {
    (void)context;
    ApplyClickState();
}

void GButton::HandleTouchBeginBubble(EventContext& context) {
    (void)context;
    pressed_ = true;
    UpdateState();
}

void GButton::HandleTouchEndBubble(EventContext& context) {
    (void)context;
    pressed_ = false;
    UpdateState();
}

// The touch ended without a tap, so only the pressed look is undone.
void GButton::HandleTouchCancel() {
    pressed_ = false;
    UpdateState();
}

void GButton::FireClick() {
    // Taken before the state change, whose controller handlers may dispose the button; after that
    // no member may be used.
    const auto token = this->token();
    ApplyClickState();
    if (token.expired())
        return;
    // No real touch exists, so the event reports the button's centre in global coordinates and
    // touch id 0.
    EventContext context(EventType::Click, this, {LocalToGlobal({width() / 2, height() / 2}), 0});
    DispatchEvent(EventType::Click, context);
}

}  // namespace ui
