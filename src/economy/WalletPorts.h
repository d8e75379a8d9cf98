#pragma once

#include <string>

// What the wallet reaches outside itself. The windows, the audio layer and the games service
// implement these; the wallet only holds non-owning pointers.

// A window that shows the coin balance.
class ICoinDisplay {
  public:
    virtual ~ICoinDisplay() = default;
    virtual void SetGlobalData(int coin_num, int star_num) = 0;
};

// The two sound switches as the audio layer applies them.
class IAudioSwitches {
  public:
    virtual ~IAudioSwitches() = default;
    // The background music source plays exactly while enabled.
    virtual void SetMusicEnabled(bool enabled) = 0;
    // The interface's own one-shot sounds.
    virtual void SetSoundEnabled(bool enabled) = 0;
};

// The games service's leaderboard.
class ILeaderboard {
  public:
    virtual ~ILeaderboard() = default;
    virtual void ReportScore(long long num, const std::string& title) = 0;
};
