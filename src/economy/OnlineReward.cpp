/*
 * Runs a countdown on a button from a start second and the game clock, not by adding up frame
 * times, so missed frames cost no accuracy. Update works out the remaining seconds, switches the
 * ready animation, rewrites the title when the second changes, and asks for the next wake-up.
 * OnReward relies on the _diff that Update left behind, which is why the constructor calls Update
 * once before any press can arrive.
 */
#include "economy/OnlineReward.h"

#include <algorithm>
#include <cmath>

#include "foundation/TimeMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/GButton.h"
#include "platform/ui/Transition.h"
#include "platform/ui/WindowKit.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, [] {
    OnlineReward::_TimeLab.clear();
    OnlineGiftLinks::Get() = {};
});

void TwoDigits(std::string& out, int value) {
    if (value <= 9) {
        out += '0';
    }
    out += std::to_string(value);
}

}  // namespace

OnlineGiftLinks& OnlineGiftLinks::Get() {
    static OnlineGiftLinks links;
    return links;
}

OnlineReward::OnlineReward(ui::GButton* button) : libao_btn(button) {
    if (_Time <= 0) {
        SetTime();
    }
    ui::OnClick(libao_btn, [this] { OnReward(); });
    _Show = ui::GetTransition(libao_btn, "show");
    Update(0);
}

OnlineReward::~OnlineReward() = default;

std::string OnlineReward::Label(int remaining) {
    remaining = std::max(remaining, 0);
    std::string label;
    // 35999 is 9:59:59, the last value with a one-digit hour. 900 seconds give "00:15:00".
    if (remaining <= 35999) {
        label += '0';
    }
    label += std::to_string(remaining / 3600);
    label += ':';
    TwoDigits(label, remaining / 60 % 60);
    label += ':';
    TwoDigits(label, remaining % 60);
    return label;
}

void OnlineReward::Update(int tick) {
    const int now = Tesk::Time::TimeMgr::sTimestamp();
    if (_Time > now) {
        // The clock was set back under a running countdown: what it shows would be longer than
        // the wait itself. Start the wait again from now.
        engine::Log::Error("OnlineReward: the countdown started " + std::to_string(_Time - now) +
                           " s in the future; it starts again now");
        SetTime();
    }
    // Started at second 1000, the countdown has 1000 - 1300 + 900 = 600 seconds left at second
    // 1300.
    int remaining = _Time - now + kWaitSeconds;
    if (_Show != nullptr) {
        if (remaining <= 0) {
            if (!_Show->isPlaying()) {
                _Show->Play();
            }
        } else if (_Show->isPlaying()) {
            _Show->Stop();
        }
    }
    // Cut to 0 so that an overdue gift keeps the same _diff and its title is not rewritten each
    // second.
    remaining = std::max(remaining, 0);
    if (remaining != _diff && libao_btn != nullptr && libao_btn->visible()) {
        _TimeLab = Label(remaining);
        libao_btn->title(_TimeLab);
    }
    _diff = remaining;
    const bool windowOpen = _OnlineRewradWnd && _OnlineRewradWnd->IsOpen();
    if (windowOpen) {
        _OnlineRewradWnd->Update(tick);
    }
    // The seconds shown move on at the clock's next second; under a window that hides the
    // home screen (a board) nothing shows them.
    if ((remaining > 0 && libao_btn != nullptr && libao_btn->onStageVisible()) || windowOpen) {
        // At 250 ms into a second this asks for a wake-up in 750 ms, just when the label has to
        // change.
        Tesk::Time::TimeMgr::WakeInMs(1000.0 -
                                      std::fmod(Tesk::Time::TimeMgr::msTimestamp(), 1000.0));
    }
}

void OnlineReward::SetTime() {
    _Time = Tesk::Time::TimeMgr::sTimestamp();
}

void OnlineReward::OnReward() {
    const OnlineGiftLinks& links = OnlineGiftLinks::Get();
    if (links.buttonSound) {
        links.buttonSound();
    }
    if (_diff > 0) {
        return;
    }
    // An open window is shown again; a closed one is replaced by a new one.
    if ((!_OnlineRewradWnd || !_OnlineRewradWnd->IsOpen()) && links.makeWindow) {
        _OnlineRewradWnd = links.makeWindow();
    }
    if (_OnlineRewradWnd) {
        _OnlineRewradWnd->Show();
    } else {
        engine::Log::Warning("OnlineReward: the online gift window is not part of this build");
    }
    SetTime();
}
