/*
 * Runs the settings window, whose "page" controller switches between "main", "access" and "more".
 * A tap handler changes an option where it is stored and then redraws the rows from there; the
 * window keeps no copy of the values, so a change without a redraw leaves an old caption on
 * screen. Page changes go through SelectPage, which redraws with ShowAccess, and that ends in
 * ShowMore for the rows of the "more" page. Init has to find the buttons before these redraws can
 * fill them.
 */
#include "windows/SettingWnd.h"

#include "flow/Narration.h"
#include "foundation/AccessOptions.h"
#include "foundation/LgeLib.h"
#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/Speech.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Direction.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/WindowKit.h"
#include "services/AdsData.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"
#include "windows/LanguageWnd.h"
#include "windows/SoundToggles.h"
#include "windows/TaskTexts.h"
#include "windows/WindowFocus.h"

SettingWnd::SettingWnd() : UIBase<SettingWnd>("SettingWnd") {}

void SettingWnd::Init() {
    ui::Bind<ui::GButton>(Wnd, "ysqBtn", [] { OnPrivacy(); });
    ui::Bind<ui::GButton>(Wnd, "emailBtn", [] { OnEmail(); });
    _SoundBtn = ui::Bind<ui::GButton>(Wnd, "SoundBtn", [this] { OnSound(); });
    _MusicBtn = ui::Bind<ui::GButton>(Wnd, "MusicBtn", [this] { OnMusic(); });
    _LanguageBtn = ui::Bind<ui::GButton>(Wnd, "lgeBtn", [this] { OpenLanguage(); });
    _AccessBtn = ui::Bind<ui::GButton>(Wnd, "accessBtn", [this] { OpenAccess(); });
    ui::Bind<ui::GButton>(Wnd, "backBtn", [this] { CloseAccess(); });
    _MotionBtn = ui::Bind<ui::GButton>(Wnd, "motionBtn", [this] { OnMotion(); });
    _ClockBtn = ui::Bind<ui::GButton>(Wnd, "clockBtn", [this] { OnClock(); });
    _TextBtn = ui::Bind<ui::GButton>(Wnd, "textBtn", [this] { OnText(); });
    _SpeechBtn = ui::Bind<ui::GButton>(Wnd, "speechBtn", [this] { OnSpeech(); });
    // The first drawing comes after the bindings above, because it works through the button
    // pointers they set.
    sound_toggles::Show(_SoundBtn, _MusicBtn);
    ShowLanguageName();
    ShowDirection();
    // InitMore comes before ShowAccess: ShowAccess ends in ShowMore, which skips rows whose
    // pointers are still null and would leave them without captions.
    InitMore();
    ShowAccess();
}

bool SettingWnd::OnAccessPage() const {
    const ui::Controller* page = ui::GetController(Wnd, "page");
    // True for "access" only. The "more" page gives false here, and ShowMore sets its title
    // instead.
    return page != nullptr && page->selectedPage() == "access";
}

void SettingWnd::SelectPage(const char* name) {
    ui::Controller* page = ui::GetController(Wnd, "page");
    // Compared before the switch, since afterwards the selected page would match name. Selecting
    // the page already shown redraws it but says nothing.
    const bool turns = page != nullptr && page->selectedPage() != name;
    if (page != nullptr) {
        page->selectedPage(name);
    }
    // The redraw also runs when the window has no page controller, so the captions are refreshed
    // either way.
    ShowAccess();
    // A page of its own opens like a window: Speech says its title.
    if (turns && Wnd != nullptr && Wnd->visible()) {
        narration::Say(SpokenTitle());
    }
}

void SettingWnd::OpenAccess() {
    PlaySound(kButtonSound);
    SelectPage("access");
}

void SettingWnd::CloseAccess() {
    PlaySound(kButtonSound);
    // Back from the more options goes to the accessibility page.
    const ui::Controller* page = ui::GetController(Wnd, "page");
    // Back climbs one level at a time: "more" to "access", and anything else to "main".
    SelectPage(page != nullptr && page->selectedPage() == "more" ? "access" : "main");
}

void SettingWnd::OnMotion() {
    PlaySound(kButtonSound);
    access_options::ReducedMotion(!access_options::ReducedMotion());
    ShowAccess();
}

void SettingWnd::OnClock() {
    PlaySound(kButtonSound);
    // One tap moves one step round the circle normal, half, stopped and back to normal. A new pace
    // needs its own case here and its own value text in ShowAccess.
    switch (access_options::Clock()) {
        case access_options::ClockPace::Normal:
            access_options::Clock(access_options::ClockPace::Half);
            break;
        case access_options::ClockPace::Half:
            access_options::Clock(access_options::ClockPace::Stopped);
            break;
        case access_options::ClockPace::Stopped:
            access_options::Clock(access_options::ClockPace::Normal);
            break;
    }
    ShowAccess();
}

void SettingWnd::OnText() {
    PlaySound(kButtonSound);
    const int now = access_options::TextScale();
    // The first size is the fallback when no larger one is found, which makes the choice wrap
    // round. At 125 the loop stops at 150; at 150 it finds nothing and next stays 100. This relies
    // on kTextScales being in ascending order.
    int next = access_options::kTextScales[0];
    for (const int size : access_options::kTextScales) {
        if (size > now) {
            next = size;
            break;
        }
    }
    access_options::TextScale(next);
    ShowAccess();
}

void SettingWnd::OnSpeech() {
    PlaySound(kButtonSound);
    access_options::Speech(!access_options::Speech());
    // Read again after the flip, so this branch runs when speech has just been turned off.
    if (!access_options::Speech()) {
        engine::Speech::Silence();  // what was still being said stops with it
    }
    // The row is redrawn before its words are taken below, so the button already carries the new
    // value.
    ShowAccess();
    // Turned on by a tap, it says so; the focus ring says a row's new value itself.
    if (_SpeechBtn != nullptr && window_focus::FocusedButton(ui::GRoot::inst()) != _SpeechBtn) {
        narration::Say(narration::ButtonWords(*_SpeechBtn));
    }
}

// Redraws the panel title and the option rows from the stored options, whichever page is selected.
// SelectPage, the option handlers and InitLanguage all call it, so it may run often and must
// change no option itself.
void SettingWnd::ShowAccess() {
    if (Wnd == nullptr) {
        return;
    }
    using task_texts::Text;
    if (ui::GObject* panel = Wnd->FindChild("panel")) {
        // On the "more" page this writes the title of the main page for a moment; ShowMore, called
        // at the end, replaces it. That call therefore has to stay after this line.
        panel->text(Text(OnAccessPage() ? "无障碍" : "设置"));
    }
    if (_AccessBtn != nullptr) {
        _AccessBtn->title(Text("无障碍功能"));
    }
    // Both title and value are keys of the text table and are translated here. A missing button or
    // "desc" field is skipped.
    const auto row = [](ui::GButton* button, const char* title, const char* value) {
        if (button == nullptr) {
            return;
        }
        button->title(Text(title));
        if (auto* desc = ui::Get<ui::GTextField>(button, "desc")) {
            desc->text(Text(value));
        }
    };
    row(_MotionBtn, "减少动态效果", access_options::ReducedMotion() ? "开" : "关");
    // The row is about slowing the clock, so the normal pace reads as off.
    const char* pace = "关";
    if (access_options::Clock() == access_options::ClockPace::Half) {
        pace = "半速";
    } else if (access_options::Clock() == access_options::ClockPace::Stopped) {
        pace = "停止";
    }
    row(_ClockBtn, "平缓计时", pace);
    row(_SpeechBtn, "语音朗读", access_options::Speech() ? "开" : "关");
    // The percentage is built from a number and is not a key of the text table, so this row is
    // filled without the helper above.
    if (_TextBtn != nullptr) {
        _TextBtn->title(Text("更大文字"));
        if (auto* desc = ui::Get<ui::GTextField>(_TextBtn, "desc")) {
            desc->text(std::to_string(access_options::TextScale()) + "%");
        }
    }
    ShowMore();
}

void SettingWnd::OnPrivacy() {
    PlaySound(kButtonSound);
    const std::string page = AdsData::PrivacyUrl();
    // Without a configured page the tap is logged and nothing is opened.
    if (page.empty()) {
        engine::Log::Error("SettingWnd: no privacy page is configured (privacy.url)");
        return;
    }
    engine::Application::OpenURL(page);
}

std::string SettingWnd::EmailBody(const std::string& productName, const std::string& text) {
    return "\n\n\n\n\n" + std::string(51, '-') + "\n" + productName + "\n" + text;
}

void SettingWnd::OnEmail() {
    PlaySound(kButtonSound);
    // The language is read once, so the subject, the body and the error text of one mail agree.
    const std::string lge = AppParam::Lge();
    // An address missing from the configuration is logged by the reader, and the native side
    // refuses the empty one: nothing opens.
    SDKUtils::inst().SendEmail(engine::Config::String("support.email"), LgeLib::feedback[lge],
                               EmailBody(engine::Application::productName(), LgeLib::email[lge]),
                               LgeLib::EmailError[lge]);
}

void SettingWnd::OnMusic() {
    // The flip comes first so that Show draws the new state.
    sound_toggles::FlipMusic();
    sound_toggles::Show(_SoundBtn, _MusicBtn);
}

void SettingWnd::OnSound() {
    sound_toggles::FlipSound();
    sound_toggles::Show(_SoundBtn, _MusicBtn);
}

void SettingWnd::ShowLanguageName() {
    if (auto* desc = ui::Get<ui::GTextField>(_LanguageBtn, "desc")) {
        desc->text(LgeLib::Lge[AppParam::Lge()]);
    }
}

void SettingWnd::ShowDirection() {
    // The rows sink when pressed, so they mirror through their "mirror" switch.
    for (const char* row : {"lgeBtn", "emailBtn", "ysqBtn", "accessBtn", "motionBtn", "clockBtn",
                            "textBtn", "speechBtn"}) {
        // The rows of the "more" page are not in this list; ShowMore mirrors them itself.
        ui::ApplyDirection(ui::Find<ui::GComponent>(Wnd, row), task_texts::RightToLeft());
    }
    // Back points the way the page reads.
    if (auto* back = ui::Find<ui::GButton>(Wnd, "backBtn")) {
        // The back button changes its picture instead of being mirrored.
        back->icon(task_texts::RightToLeft() ? "ui://Game/icon_back_rtl" : "ui://Game/icon_back");
    }
}

void SettingWnd::Show() {
    ShowLanguageName();
    // The window opens on its main page.
    if (Wnd != nullptr && !Wnd->visible()) {
        SelectPage("main");
    }
    UIBase<SettingWnd>::Show();
}

void SettingWnd::InitLanguage() {
    UIBase<SettingWnd>::InitLanguage();
    // Before Init the caption is not found yet; Init shows it.
    if (_LanguageBtn != nullptr) {
        ShowLanguageName();
        ShowDirection();
        ShowAccess();
    }
}

void SettingWnd::OpenLanguage() {
    PlaySound(kButtonSound);
    LanguageWnd::Instance().Show();
}

void SettingWnd::OnShare() {
    PlaySound(kButtonSound);
    const std::string lge = AppParam::Lge();
    SDKUtils::inst().Clipboard(LgeLib::Share[lge], LgeLib::shareContent[lge]);
}
