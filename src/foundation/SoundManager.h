#pragma once

#include <memory>
#include <string>

#include "foundation/Sound.h"
#include "foundation/TableBaseManager.h"
#include "platform/engine/Audio.h"

// Sounds by name: finds the row of the "Sound" table, loads its clip once and plays it through the
// toolkit's one-shot output (ui::GRoot). It also owns the two sounds with voices of their own: the
// looping background music and the star-collection sound.
class SoundManager : public TableManagerOf<SoundManager, Sound> {
  public:
    std::string GetTableName() const override { return "Sound"; }
    TableRowType GetTableType() const override;

    // The clip of the first row with that name, loaded on first use; none if no row has the name
    // or its file cannot be loaded.
    static engine::AudioClipPtr GetClipData(const std::string& name);

    // Plays a named effect through the one-shot output. A count below 2 plays it once, now. A
    // count of 2 or more schedules Num - 1 plays, each Num times the clip's length from now, and
    // plays nothing at once: the alarm (count 2) thus sounds once, after twice its own length.
    static void PlayClip(const std::string& name, int Num);

    // The shared source of the star-collection sound, created with its clip on first use.
    static engine::AudioSource* PlayStarCollent(const std::string& name);

    // Starts the named clip as the background music: looped, from the start, on a source of its
    // own that follows the music switch. Returns that source (owned here).
    static engine::AudioSource* PlayMusic(const std::string& name);
    static engine::AudioSource* MusicSource();

    // The sound-effects switch: off disables the toolkit's one-shot output, so PlayClip still
    // loads and caches its clip but nothing is heard.
    static void SetEffectsEnabled(bool enabled);
    static bool EffectsEnabled();
    // The music switch: enables or disables the music source (enabling restarts the loop).
    static void SetMusicEnabled(bool enabled);
    static bool MusicEnabled();

    // The volumes, 0 to 1, under the switches: the music's source and the effects (the one-shot
    // output and the star-collection sound). A source made later starts at its volume.
    static void SetVolumes(float music, float effects);

    // The file of a clip resource such as "Sound/coin"; empty when there is none.
    static std::string ClipPath(const std::string& resource);

    // Drops the table, the cached clips, both sources and the switches' state (tests).
    static void Reset();

  private:
    // Plays `clip` once after `time` seconds (a delayed call of the toolkit).
    static void Play(float time, const engine::AudioClipPtr& clip);
    static void PlayNow(const engine::AudioClipPtr& clip);
};
