#pragma once

#include <string>

#include "platform/ui/GComponent.h"

namespace ui {

enum class ButtonMode { Common, Check, Radio };

// A component that reacts to taps. Its look comes from its children: "title" (a text field or
// label) shows the title, "icon" (a loader) the icon, and an optional controller "button" shows
// the state (pages "up" and "down", or indices 0 and 1; "disabled" when grayed, if present).
// A check button toggles its selected state on every tap before the click handlers run; a radio
// button becomes selected.
class GButton : public GComponent {
  public:
    ObjectType type() const override { return ObjectType::Button; }

    const std::string& title() const { return title_; }
    void title(const std::string& value);
    std::string text() const override { return title_; }
    void text(const std::string& value) override { title(value); }
    std::string icon() const override { return icon_; }
    void icon(const std::string& value) override;

    bool selected() const { return selected_; }
    void selected(bool value);
    ButtonMode mode() const { return mode_; }
    void mode(ButtonMode value);
    // Whether a tap changes the selected state (check and radio modes).
    bool changeStateOnClick() const { return changeStateOnClick_; }
    void changeStateOnClick(bool value) { changeStateOnClick_ = value; }
    bool pressed() const { return pressed_; }

    // The interface sound played on each click, through the root's sound output.
    const std::string& sound() const { return sound_; }
    void sound(std::string value) { sound_ = std::move(value); }
    float soundVolumeScale() const { return soundVolume_; }
    void soundVolumeScale(float value) { soundVolume_ = value; }

    // A radio button tied to a page of a controller: tapping it selects the page, and it shows
    // as selected exactly while that page is selected.
    void SetRelatedController(Controller* controller, int page);
    Controller* relatedController() const { return relatedToken_.expired() ? nullptr : related_; }
    int relatedPage() const { return relatedPage_; }

    GObject* titleObject() const { return titleObject_; }
    GObject* iconObject() const { return iconObject_; }

    // Acts as if the button had been tapped: state change, sound, click handlers (no bubbling).
    void FireClick();

    void ConstructExtension() override;
    ~GButton() override;

  protected:
    void HandleClickBubble(EventContext& context) override;
    void HandleTouchBeginBubble(EventContext& context) override;
    void HandleTouchEndBubble(EventContext& context) override;
    void HandleTouchCancel() override;
    void HandleChildrenChanged() override;
    void HandleGrayedChanged() override { UpdateState(); }

  private:
    void ApplyClickState();
    void UpdateState();

    std::string title_;
    std::string icon_;
    std::string sound_;
    float soundVolume_ = 1;
    bool selected_ = false;
    bool pressed_ = false;
    bool changeStateOnClick_ = true;
    ButtonMode mode_ = ButtonMode::Common;
    GObject* titleObject_ = nullptr;
    GObject* iconObject_ = nullptr;
    Controller* buttonController_ = nullptr;
    Controller* related_ = nullptr;
    std::weak_ptr<void> relatedToken_;
    int relatedPage_ = -1;
    int relatedHandler_ = 0;
};

}  // namespace ui
