#pragma once

#include <string>
#include <vector>

namespace render {

// ALSA, which SDL opens for sound, prints its own complaints on standard error: on a machine
// without a sound card that is nine lines before the game says one word. This sends them to the
// game instead. While a device is being opened they are held, so that the opener can fold them
// into its one line about the outcome; afterwards they go to the log as warnings the next time
// the game's thread takes them (ALSA may speak from the audio thread).
class SoundLibraryLog {
  public:
    // Takes ALSA's messages from now on (once; nothing happens without libasound).
    static void Route();
    // What ALSA said since the last call, oldest first (at most the last kKept messages), and
    // how many messages there were in all.
    static std::vector<std::string> Take(int& total);
    // Logs what ALSA said since the last call, one warning per message.
    static void Flush();

    static constexpr int kKept = 16;
};

}  // namespace render
