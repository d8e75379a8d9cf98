/*
 * Lets the player pick the interface language by tapping one of a row of numbered buttons.
 * Construct stores each button's number on it, a tap reads that number back, and Choose turns it
 * into a name from Lge, stores it and has the windows redraw their texts. SelectCurrent then marks
 * the button of the stored language.
 */
#include "windows/LanguageWnd.h"

#include <any>

#include "platform/engine/Log.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "services/ISDKUtils.h"
#include "windows/SettingWnd.h"

// The order is a contract: a position here is also the name of a button in the design and the
// number ISDKUtils::Fonts gives for that language. Button "3", for example, picks Russian.
LanguageWnd::LanguageWnd()
    : UIBase<LanguageWnd>("LanguageWnd"),
      Lge{"English", "ChineseSimplified", "ChineseTraditional", "Russian",
          "French",  "Spanish",           "Japanese",           "Arabic",
          "Korean",  "Portuguese"} {}

void LanguageWnd::Construct() {
    panel = ui::Get<ui::GComponent>(Wnd, "panel");
    for (int i = 0; i < static_cast<int>(Lge.size()); ++i) {
        auto* button = ui::Get<ui::GButton>(panel, std::to_string(i));
        if (button == nullptr) {
            continue;
        }
        // Stored as a plain int, because Change reads it back with any_cast<int>, which accepts no
        // other type.
        button->data(i);
        ui::OnClick(button, [this](ui::EventContext& e) { Change(e); });
    }
    SelectCurrent();
}

void LanguageWnd::SelectCurrent() {
    const int* found = ISDKUtils::Fonts().find(AppParam::Lge());
    // A language missing from the table gives -1, which matches no button, so none stays selected.
    const int current = found != nullptr ? *found : -1;
    for (int i = 0; i < static_cast<int>(Lge.size()); ++i) {
        if (auto* button = ui::Find<ui::GButton>(panel, std::to_string(i))) {
            button->selected(i == current);
        }
    }
}

void LanguageWnd::Change(ui::EventContext& event) {
    const ui::GObject* sender = event.sender();
    const int* index = sender != nullptr ? std::any_cast<int>(&sender->data()) : nullptr;
    if (index == nullptr) {
        engine::Log::Error("LanguageWnd: the button tapped carries no language index");
        return;
    }
    Choose(*index);
}

void LanguageWnd::Choose(int index) {
    PlaySound(kButtonSound);
    if (index < 0 || index >= static_cast<int>(Lge.size())) {
        engine::Log::Error("LanguageWnd: no language at index " + std::to_string(index) +
                           "; the language stays " + AppParam::Lge());
        SelectCurrent();
        return;
    }
    // The same language again is stored again and shown again: nothing is skipped.
    AppParam::Lge(Lge[static_cast<size_t>(index)]);
    // Must follow the store above, since windows read the current language from AppParam when they
    // redraw.
    WindowBase::InitLanguageEverywhere();
    SelectCurrent();
}

void LanguageWnd::close(ui::EventContext* context) {
    UIBase<LanguageWnd>::close(context);
    // Always, wherever it was opened from: the settings caption names the new language.
    ui::GRoot::inst().timers().CallLaterUnbound(kSettingsDelay,
                                                [] { SettingWnd::Instance().Show(); });
}
