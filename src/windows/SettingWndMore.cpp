// The settings window's page of more accessibility options: the high-contrast look, one-switch
// play's step and the two volumes.

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/AccessPlay.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Direction.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/WindowKit.h"
#include "windows/SettingWnd.h"
#include "windows/TaskTexts.h"

namespace {

// "{0}" in a text of the table, filled in.
std::string Fill(std::string text, const std::string& value) {
    // Only the first "{0}" is replaced, and 3 is its length: "{0}秒" with "3" gives "3秒". A text
    // without the mark comes back unchanged.
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

// Fills one volume row from a percentage. Each part is looked up by name and skipped when the row
// lacks it, and a null row is left alone.
void ShowVolume(ui::GComponent* row, const char* icon, const char* title, int percent) {
    if (row == nullptr) {
        return;
    }
    if (auto* picture = ui::Get<ui::GLoader>(row, "icon")) {
        picture->url(icon);
    }
    if (auto* text = ui::Get<ui::GTextField>(row, "title")) {
        text->text(task_texts::Text(title));
    }
    if (auto* desc = ui::Get<ui::GTextField>(row, "desc")) {
        desc->text(std::to_string(percent) + "%");
    }
    if (auto* bar = ui::Get<ui::GProgressBar>(row, "bar")) {
        // It fills the way the page reads, towards its louder end.
        bar->reverse(task_texts::RightToLeft());
        bar->value(percent);
    }
    // Nothing lower than silent nor louder than as designed.
    if (auto* down = ui::Get<ui::GButton>(row, "downBtn")) {
        // Greyed at the same ends, 0 and 100, at which StepVolume clamps, so a grey button marks a
        // step that would change nothing.
        down->grayed(percent <= 0);
    }
    if (auto* up = ui::Get<ui::GButton>(row, "upBtn")) {
        up->grayed(percent >= 100);
    }
}

}  // namespace

// Finds and wires the controls of the "more" page. Init calls it before the first ShowAccess,
// which then fills them through ShowMore.
void SettingWnd::InitMore() {
    ui::Bind<ui::GButton>(Wnd, "moreBtn", [this] { OpenMore(); });
    _ContrastBtn = ui::Bind<ui::GButton>(Wnd, "contrastBtn", [this] { OnContrast(); });
    _SwitchBtn = ui::Bind<ui::GButton>(Wnd, "switchBtn", [this] { OnSwitch(); });
    _MusicVolume = ui::Find<ui::GComponent>(Wnd, "musicVolume");
    _SoundVolume = ui::Find<ui::GComponent>(Wnd, "soundVolume");
    // Both rows have the same parts, so one loop wires them. The handlers capture music by value,
    // because the loop variable is gone by the time a tap arrives.
    for (const bool music : {true, false}) {
        ui::GComponent* row = music ? _MusicVolume : _SoundVolume;
        ui::Bind<ui::GButton>(row, "downBtn", [this, music] { StepVolume(music, -1); });
        ui::Bind<ui::GButton>(row, "upBtn", [this, music] { StepVolume(music, 1); });
        // A touch on the bar sets the volume there, to the nearest step.
        if (auto* bar = ui::Get<ui::GProgressBar>(row, "bar")) {
            bar->onClick().Add([this, bar, music](ui::EventContext& e) {
                // The touch arrives in screen coordinates and is brought into the bar's own, where
                // x divided by the width is the share of the bar.
                const ui::Vec2 at = bar->GlobalToLocal(e.inputEvent().position);
                float share = bar->width() > 0 ? at.x / bar->width() : 0;
                if (bar->reverse()) {
                    // A reversed bar fills from the right, so a touch at 0.2 of its width means
                    // 0.8 of the volume.
                    share = 1 - share;
                }
                const int now = music ? access_play::MusicVolume() : access_play::EffectsVolume();
                // The clamp holds a touch past either end to 0 or 100 %. With a step of 10, a
                // share of 0.47 gives 4.7, rounded to step 5.
                const int wanted = static_cast<int>(
                    std::lround(std::clamp(share, 0.0f, 1.0f) * 100 / access_play::kVolumeStep));
                // StepVolume takes a difference, so the current step is subtracted: from 30 to
                // step 5 is 5 - 3 = 2 steps. The division drops any remainder, so this counts on
                // volumes being multiples of kVolumeStep.
                StepVolume(music, wanted - now / access_play::kVolumeStep);
            });
        }
    }
}

void SettingWnd::OpenMore() {
    PlaySound(kButtonSound);
    SelectPage("more");
}

void SettingWnd::OnContrast() {
    PlaySound(kButtonSound);
    access_play::HighContrast(!access_play::HighContrast());
    ShowMore();
}

void SettingWnd::OnSwitch() {
    PlaySound(kButtonSound);
    const int now = access_play::SwitchSeconds();
    // The first step is the fallback that wraps the choice round: 2 goes to 3, while 5 finds
    // nothing larger and goes back to 0, which is off. The steps must stay in ascending order.
    int next = access_play::kSwitchSteps[0];
    for (const int step : access_play::kSwitchSteps) {
        if (step > now) {
            next = step;
            break;
        }
    }
    access_play::SwitchSeconds(next);
    ShowMore();
}

// The buttons and the bar both change a volume through here, so the limits, the sound and the
// redraw are the same for both. A touch on the bar at the current step passes 0 and still plays
// the sound.
void SettingWnd::StepVolume(bool music, int steps) {
    const int now = music ? access_play::MusicVolume() : access_play::EffectsVolume();
    // Clamped after the step is added, so a step beyond an end stops at 0 or 100.
    const int to = std::clamp(now + steps * access_play::kVolumeStep, 0, 100);
    if (music) {
        access_play::MusicVolume(to);
    } else {
        access_play::EffectsVolume(to);
    }
    // Heard at its new volume.
    PlaySound(kButtonSound);
    ShowMore();
}

// Redraws the "more" page from the stored options. It also runs at the end of ShowAccess, so it
// has to cope with any page being selected and with controls not found yet.
void SettingWnd::ShowMore() {
    if (Wnd == nullptr) {
        return;
    }
    using task_texts::Text;
    const ui::Controller* page = ui::GetController(Wnd, "page");
    // The panel is shared by the pages, so its title is written only while "more" is selected;
    // elsewhere the one from ShowAccess stands.
    if (page != nullptr && page->selectedPage() == "more") {
        if (ui::GObject* panel = Wnd->FindChild("panel")) {
            panel->text(Text("无障碍"));
        }
    }
    if (auto* more = ui::Find<ui::GButton>(Wnd, "moreBtn")) {
        more->title(Text("更多选项"));
        ui::ApplyDirection(more, task_texts::RightToLeft());
    }
    // Unlike the helper in ShowAccess, this one takes the value as finished text, because the
    // seconds are filled in after translation. The callers translate it.
    const auto row = [](ui::GButton* button, const char* title, const std::string& value) {
        if (button == nullptr) {
            return;
        }
        button->title(Text(title));
        if (auto* desc = ui::Get<ui::GTextField>(button, "desc")) {
            desc->text(value);
        }
        ui::ApplyDirection(button, task_texts::RightToLeft());
    };
    row(_ContrastBtn, "高对比度", Text(access_play::HighContrast() ? "开" : "关"));
    const int seconds = access_play::SwitchSeconds();
    // Zero seconds means one-switch play is off and shows as the word for off; 3 shows as the
    // translated pattern with 3 filled in.
    row(_SwitchBtn, "单键操作",
        seconds == 0 ? Text("关") : Fill(Text("{0}秒"), std::to_string(seconds)));
    ShowVolume(_MusicVolume, "ui://Game/icon_music", "音乐音量", access_play::MusicVolume());
    ShowVolume(_SoundVolume, "ui://Game/icon_sound", "音效音量", access_play::EffectsVolume());
    for (ui::GComponent* volume : {_MusicVolume, _SoundVolume}) {
        ui::ApplyDirection(volume, task_texts::RightToLeft());
    }
}
