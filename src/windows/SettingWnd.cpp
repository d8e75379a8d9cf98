#include "windows/SettingWnd.h"

#include "foundation/LgeLib.h"
#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/ui/Direction.h"
#include "platform/ui/WindowKit.h"
#include "services/AdsData.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"
#include "windows/LanguageWnd.h"
#include "windows/SoundToggles.h"
#include "windows/TaskTexts.h"

SettingWnd::SettingWnd() : UIBase<SettingWnd>("SettingWnd") {}

void SettingWnd::Init() {
    ui::Bind<ui::GButton>(Wnd, "ysqBtn", [] { OnPrivacy(); });
    ui::Bind<ui::GButton>(Wnd, "emailBtn", [] { OnEmail(); });
    _SoundBtn = ui::Bind<ui::GButton>(Wnd, "SoundBtn", [this] { OnSound(); });
    _MusicBtn = ui::Bind<ui::GButton>(Wnd, "MusicBtn", [this] { OnMusic(); });
    _LanguageBtn = ui::Bind<ui::GButton>(Wnd, "lgeBtn", [this] { OpenLanguage(); });
    sound_toggles::Show(_SoundBtn, _MusicBtn);
    ShowLanguageName();
    ShowDirection();
}

void SettingWnd::OnPrivacy() {
    PlaySound(kButtonSound);
    const std::string page = AdsData::PrivacyUrl();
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
    const std::string lge = AppParam::Lge();
    // An address missing from the configuration is logged by the reader, and the native side
    // refuses the empty one: nothing opens.
    SDKUtils::inst().SendEmail(engine::Config::String("support.email"), LgeLib::feedback[lge],
                               EmailBody(engine::Application::productName(), LgeLib::email[lge]),
                               LgeLib::EmailError[lge]);
}

void SettingWnd::OnMusic() {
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
    for (const char* row : {"lgeBtn", "emailBtn", "ysqBtn"}) {
        ui::ApplyDirection(ui::Find<ui::GComponent>(Wnd, row), task_texts::RightToLeft());
    }
}

void SettingWnd::Show() {
    ShowLanguageName();
    UIBase<SettingWnd>::Show();
}

void SettingWnd::InitLanguage() {
    UIBase<SettingWnd>::InitLanguage();
    // Before Init the caption is not found yet; Init shows it.
    if (_LanguageBtn != nullptr) {
        ShowLanguageName();
        ShowDirection();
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
