#include "windows/SwitchScan.h"

#include <limits>
#include <memory>

#include "foundation/AccessPlay.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"

namespace switch_scan {

namespace {

struct Wait {
    // Game time since the last step or choice, in thousandths of a second (whole, so that
    // the steps come on time over any number of ticks).
    int waited = 0;
};

}  // namespace

void InstallSwitchScan() {
    ui::GRoot& root = ui::GRoot::inst();
    auto wait = std::make_shared<Wait>();
    root.SetTouchSwitch([wait] {
        if (access_play::SwitchSeconds() == 0) {
            return false;
        }
        ui::GRoot::inst().Nav(ui::NavKey::Accept);
        return true;
    });
    root.SetNavWatcher([wait](ui::NavKey key) {
        if (key == ui::NavKey::Accept) {
            wait->waited = 0;
        }
    });
    constexpr int kTickMs = static_cast<int>(kTick * 1000);
    auto step = [wait] {
        const int seconds = access_play::SwitchSeconds();
        if (seconds == 0) {
            wait->waited = 0;
            return;
        }
        wait->waited += kTickMs;
        if (wait->waited >= seconds * 1000) {
            wait->waited = 0;
            ui::GRoot::inst().Nav(ui::NavKey::Next);
        }
    };
    // A step every kTick of game time, as a repeating timer takes them; but while scanning is
    // off nothing is due, so a loop that sleeps while nothing moves is not woken ten times a
    // second for it.
    auto accumulated = std::make_shared<float>(0.f);
    root.tweens().AddTicker(
        [accumulated, step](float dt) {
            *accumulated += dt;
            while (*accumulated >= kTick) {
                *accumulated -= kTick;
                step();
            }
            return true;
        },
        ui::TweenKind::Timer,
        [accumulated] {
            return access_play::SwitchSeconds() == 0 ? std::numeric_limits<float>::infinity()
                                                     : kTick - *accumulated;
        });
}

}  // namespace switch_scan
