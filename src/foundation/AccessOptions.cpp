/*
 * Keeps the player's accessibility choices in PlayerPrefsMgr and turns the stored numbers into
 * what the game works with. No copy is held here, so a getter sees a setter's value at its next
 * call. The text size alone is also pushed out, to GRoot, and its setter stores before it applies
 * because applying reads the store again. The names and the loss of the clock pace are worked out
 * from the arguments alone.
 */
#include "foundation/AccessOptions.h"

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/ui/GRoot.h"

namespace access_options {

bool ReducedMotion() {
    return PlayerPrefsMgr::GetInt(Keys::AccessMotion) == 1;
}

void ReducedMotion(bool on) {
    PlayerPrefsMgr::SetInt(Keys::AccessMotion, on ? 1 : 0);
}

ClockPace Clock() {
    // The declared read clamps a damaged value into the range of the three paces.
    return static_cast<ClockPace>(PlayerPrefsMgr::GetInt(Keys::AccessClock));
}

void Clock(ClockPace pace) {
    PlayerPrefsMgr::SetInt(Keys::AccessClock, static_cast<int>(pace));
}

int TextScale() {
    // A damaged value between the sizes reads as the nearest one below it.
    const int stored = PlayerPrefsMgr::GetInt(Keys::AccessText);
    int size = kTextScales[0];
    for (const int s : kTextScales) {
        // Relies on kTextScales rising: the last size not above the stored one wins, so 130 gives
        // 125, and 90 keeps the first, 100.
        if (s <= stored) {
            size = s;
        }
    }
    return size;
}

void TextScale(int percent) {
    PlayerPrefsMgr::SetInt(Keys::AccessText, percent);
    ApplyTextScale();
}

void ApplyTextScale() {
    ui::GRoot::inst().textScale(static_cast<float>(TextScale()) / 100.0f);
}

std::string ClockName(ClockPace pace) {
    switch (pace) {
        case ClockPace::Half:
            return "half";
        case ClockPace::Stopped:
            return "stopped";
        case ClockPace::Normal:
            break;
    }
    return "normal";
}

bool ParseClock(const std::string& name, ClockPace& pace) {
    for (const ClockPace p : {ClockPace::Normal, ClockPace::Half, ClockPace::Stopped}) {
        // Compares with ClockName's own output, so the two directions cannot drift apart; on no
        // match `pace` is left untouched.
        if (ClockName(p) == name) {
            pace = p;
            return true;
        }
    }
    return false;
}

int ClockLoss(ClockPace pace, int tick, int& carry) {
    switch (pace) {
        case ClockPace::Stopped:
            return 0;
        case ClockPace::Half: {
            // With carry 0, two steps of 5 ms lose 2 and then 3: 5 / 2 leaves carry 1, then 6 / 2
            // leaves 0. The caller has to keep `carry` between steps.
            const int twice = tick + carry;
            carry = twice % 2;
            return twice / 2;
        }
        case ClockPace::Normal:
            break;
    }
    return tick;
}

bool Speech() {
    return PlayerPrefsMgr::GetInt(Keys::AccessSpeech) == 1;
}

void Speech(bool on) {
    PlayerPrefsMgr::SetInt(Keys::AccessSpeech, on ? 1 : 0);
}

}  // namespace access_options
