#pragma once

#include <string>
#include <vector>

#include "windows/UIBase.h"

namespace ui {
class GComponent;
class EventContext;
}  // namespace ui

// Picks one of the ten interface languages. A choice is stored and every open window shows it
// at once; closing re-shows the settings window, whose caption names the language.
class LanguageWnd : public UIBase<LanguageWnd> {
  public:
    LanguageWnd();

    // The clicked button carries the index of its language in Lge.
    void Change(ui::EventContext& event);
    // Makes the language at that index current: stored, and shown by every open window. An index
    // outside the list is refused with one error.
    void Choose(int index);

    // How long after the closing began the settings window is shown again.
    static constexpr float kSettingsDelay = 0.5f;

    std::vector<std::string> Lge;
    ui::GComponent* panel = nullptr;

  protected:
    void Construct() override;
    void close(ui::EventContext* context) override;

  private:
    void SelectCurrent();
};
