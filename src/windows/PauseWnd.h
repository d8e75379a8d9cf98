#pragma once

#include "windows/UIBase.h"

namespace ui {
class GButton;
}

// Opens over the board screen when the player pauses a level (the board screen stops the level
// clock itself; the next touch of a tile starts it again): resume, restart, go home, the sound
// switches, share, the leaderboard and the themes. The big banner shows while it is open.
class PauseWnd : public UIBase<PauseWnd> {
  public:
    PauseWnd();

    void OnHome();
    void OnReStart();
    void OnMusic();
    void OnSound();
    // Signs in with the service's own screens, then posts the best level and shows the
    // leaderboard; nothing more when the sign-in fails. Other windows use it too.
    static void OnbPhb();
    static void OnShare();

    // How long after the closing began the controller leaves or restarts the level, so the
    // closing animation plays over the old board.
    static constexpr float kLeaveDelay = 0.5f;

    ui::GButton* _ShareBtn = nullptr;
    ui::GButton* _ContinueBtn = nullptr;
    ui::GButton* _SoundBtn = nullptr;
    ui::GButton* _MusicBtn = nullptr;
    ui::GButton* _HomeBtn = nullptr;
    ui::GButton* _ReStartBtn = nullptr;
    ui::GButton* _PhbBtn = nullptr;
    ui::GButton* _ThemeBtn = nullptr;

    // The menu key that paused the level resumes it, as the continue button does.
    ui::GButton* MenuButton() const override { return _ContinueBtn; }

  protected:
    void Construct() override;
    void close(ui::EventContext* context) override;

  private:
    void OnTheme();
};
