#pragma once

#include <string>

#include "windows/UIBase.h"

namespace ui {
class GButton;
class GComponent;
class GTextField;
}  // namespace ui

// Opens from the home screen: the sound switches, the language (its caption names the current
// one in its own words), feedback by e-mail, the privacy page and the accessibility page (the
// window's "page" switch), whose rows show and change the player's accessibility options.
class SettingWnd : public UIBase<SettingWnd> {
  public:
    SettingWnd();

    void Init();
    // Opens the feedback mail to the support address; the player types above the separator.
    static void OnEmail();
    void OnMusic();
    void OnSound();
    void Show() override;
    void InitLanguage() override;
    void OpenLanguage();
    // The accessibility page and back to the main one.
    void OpenAccess();
    void CloseAccess();
    // Reduced motion on or off; the level clock's pace to the next of normal, half, stopped.
    void OnMotion();
    void OnClock();
    // The text size to the next of 100, 125 and 150 %.
    void OnText();
    // Speech on or off; turned on, it says so at once.
    void OnSpeech();
    // The panel's title and the option rows' texts and values, for the page shown.
    void ShowAccess();
    // Copies the localised share title and text through the native side. Other windows use it.
    static void OnShare();
    // Opens the privacy-policy page of the configuration.
    static void OnPrivacy();

    // The feedback mail's body: five empty lines for the player, the separator, the product
    // name and the localised request to leave what is below the line.
    static std::string EmailBody(const std::string& productName, const std::string& text);

    ui::GButton* _SoundBtn = nullptr;
    ui::GButton* _MusicBtn = nullptr;
    ui::GButton* _LanguageBtn = nullptr;
    ui::GButton* _AccessBtn = nullptr;
    ui::GButton* _MotionBtn = nullptr;
    ui::GButton* _ClockBtn = nullptr;
    ui::GButton* _TextBtn = nullptr;
    ui::GButton* _SpeechBtn = nullptr;

    // The page of more options (high contrast, one-switch play, the volumes), from the
    // accessibility page.
    void OpenMore();
    void OnContrast();
    // One-switch play's step to the next of off, 1, 2, 3 and 5 seconds.
    void OnSwitch();
    // A volume a step up or down, or to where the bar was touched.
    void StepVolume(bool music, int steps);
    void ShowMore();

    ui::GButton* _ContrastBtn = nullptr;
    ui::GButton* _SwitchBtn = nullptr;
    ui::GComponent* _MusicVolume = nullptr;
    ui::GComponent* _SoundVolume = nullptr;

  protected:
    void Construct() override { Init(); }

  private:
    void ShowLanguageName();
    // Arabic reads the option rows mirrored: icon on the right, caption on the left.
    void ShowDirection();
    bool OnAccessPage() const;
    void SelectPage(const char* name);
    void InitMore();
};
