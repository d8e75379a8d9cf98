// Synthesizes every sound of the game into WAV files: pelmora_soundgen OUTPUT_FOLDER.
// Prints each clip's length and peak and fails when a clip would clip, is silent, has an odd
// length, or (for the music) does not join its start without a jump.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../common/OutputFolder.h"
#include "Dsp.h"

using namespace soundgen;

namespace {

// Partials of a struck metal bar or bell: the inharmonic ratios give the shimmer.
const std::vector<Partial> kBell = {
    {1.0, 1.0, 1.0}, {2.0, 0.5, 0.6}, {2.76, 0.35, 0.45}, {5.4, 0.18, 0.25}, {8.93, 0.08, 0.15}};
// In these tables the third value scales the fade time, so smaller values on the high partials
// make a note start bright and end nearly pure. With a decay of 0.12 s, the partial at 4.17 fades
// with a time constant of 0.12 * 0.2 = 0.024 s.
const std::vector<Partial> kChime = {
    {1.0, 1.0, 1.0}, {2.0, 0.3, 0.5}, {3.01, 0.22, 0.35}, {4.17, 0.12, 0.2}};
// The two upper partials serve as the knock of the stick. At the 0.15 s decay used in LevelUp, the
// partial at 3.99 fades with 0.027 s and the one at 10 with 0.012 s, leaving almost only the
// fundamental.
const std::vector<Partial> kMallet = {{1.0, 1.0, 1.0}, {3.99, 0.3, 0.18}, {10.0, 0.06, 0.08}};
// Odd harmonics only, as in a square wave, but weaker than its 1/n series: 0.14 instead of 0.2 at
// the fifth, 0.035 instead of 0.11 at the ninth. That takes the edge off the buzz.
const std::vector<Partial> kSoftSquare = {
    {1, 1.0, 1}, {3, 0.30, 0.8}, {5, 0.14, 0.7}, {7, 0.07, 0.6}, {9, 0.035, 0.5}};
const std::vector<Partial> kBrass = {{1, 1.0, 1},    {2, 0.65, 0.95}, {3, 0.45, 0.9},
                                     {4, 0.3, 0.85}, {5, 0.18, 0.8},  {6, 0.1, 0.75}};
const std::vector<Partial> kWarm = {{1, 1.0, 1}, {2, 0.25, 0.8}, {3, 0.08, 0.6}};

// Like the other clip functions, this mixes its layers into a fresh buffer and returns it
// unfinished. The main loop removes the offset, fades and normalizes, so gains here set only the
// balance between layers, not the final loudness. The buffer must outlast the latest layer: the
// tone ends at 0.06 + 0.02 = 0.08 s of 0.09 s.
Buffer Button() {
    Buffer b(0.09);
    Tone t;
    t.frequency = 1250;
    t.glideTo = 780;
    t.glideTime = 0.035;
    t.attack = 0.002;
    t.decay = 0.018;
    t.hold = 0.06;
    t.release = 0.02;
    t.gain = 0.6f;
    t.partials = {{1, 1, 1}, {2, 0.2, 0.5}};
    AddTone(b, 0, t);
    // The braces fill NoiseSweep in member order: from, to, q, attack, length, decayPower, gain,
    // pan, lowPass, seed. Reordering or inserting a member there would silently shift the values
    // in these calls. Here a 12 ms burst supplies the click on top of the tone.
    AddNoiseSweep(b, 0, {3500, 2500, 1.2, 0.001, 0.012, 2.0, 0.25f, 0.f, false, 11});
    return b;
}

Buffer WindowOpen() {
    Buffer b(0.32);
    Tone pop;
    pop.frequency = 280;
    pop.glideTo = 760;
    pop.glideTime = 0.07;
    pop.attack = 0.004;
    pop.decay = 0.07;
    pop.hold = 0.2;
    pop.release = 0.05;
    pop.gain = 0.7f;
    pop.partials = {{1, 1, 1}, {2, 0.25, 0.6}, {3, 0.08, 0.4}};
    AddTone(b, 0, pop);
    // The copy keeps the pop's glide time and release, so the glide has to be switched off with
    // glideTo = 0. Otherwise this high tone would slide down to 760 Hz with it.
    Tone sparkle = pop;
    sparkle.frequency = 1520;
    sparkle.glideTo = 0;
    sparkle.attack = 0.003;
    sparkle.decay = 0.06;
    sparkle.hold = 0.15;
    sparkle.gain = 0.15f;
    sparkle.partials = kChime;
    // It ends at 0.055 + 0.15 + 0.05 = 0.255 s, which leaves about 65 ms of the buffer for the
    // reverb to ring out.
    AddTone(b, 0.055, sparkle);
    AddNoiseSweep(b, 0, {600, 2400, 0.9, 0.03, 0.11, 1.6, 0.12f, 0.f, false, 12});
    AddReverb(b, 0.3, 0.5, 0.25f);
    return b;
}

Buffer WrongLink() {
    Buffer b(0.3);
    // Two buzzes with a short gap: each lasts 0.085 + 0.02 = 0.105 s and the second starts at 0.12
    // s. The decay of 0.25 s is long against the hold, so the release, not the decay, ends each
    // one.
    for (int i = 0; i < 2; ++i) {
        for (double f : {146.8, 155.6}) {  // a grating minor second
            Tone t;
            t.frequency = f;
            t.attack = 0.006;
            t.decay = 0.25;
            t.hold = 0.085;
            t.release = 0.02;
            t.gain = 0.35f;
            t.partials = kSoftSquare;
            AddTone(b, i * 0.12, t);
        }
    }
    return b;
}

Buffer LinkSparkle() {
    Buffer b(0.85);
    const int notes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (int i = 0; i < 5; ++i) {
        Tone t;
        t.frequency = MidiToHz(notes[i]);
        t.attack = 0.002;
        // Higher notes ring longer, so the run ends in a lingering top. The last one has a decay
        // of 0.28 s and ends at 0.18 + 0.5 + 0.08 = 0.76 s, inside the 0.85 s buffer.
        t.decay = 0.12 + 0.04 * i;
        t.hold = 0.3 + 0.05 * i;
        t.release = 0.08;
        t.gain = 0.32f;
        t.pan = (i % 2 ? 0.25f : -0.25f);
        t.partials = kChime;
        AddTone(b, i * 0.045, t);
    }
    AddNoiseSweep(b, 0.02, {5000, 9000, 2.0, 0.05, 0.4, 2.2, 0.08f, 0.f, false, 13});
    AddReverb(b, 0.5, 0.3, 0.35f);
    return b;
}

Buffer StarCollect() {
    Buffer b(0.4);
    Tone t;
    t.frequency = MidiToHz(91);  // G6
    t.attack = 0.002;
    t.decay = 0.14;
    t.hold = 0.3;
    t.release = 0.1;
    t.gain = 0.45f;
    t.partials = kBell;
    AddTone(b, 0, t);
    // The same Tone is reused, so attack, release and partials carry over from the first note. D7
    // is close to the upper limit for kBell: its top partial lies near 2349 * 8.93 = 20980 Hz,
    // just below half the sample rate (22050 Hz). A semitone higher would pass it.
    t.frequency = MidiToHz(98);  // D7, a fifth above, just after
    t.gain = 0.28f;
    t.decay = 0.11;
    t.hold = 0.26;
    AddTone(b, 0.05, t);
    AddReverb(b, 0.4, 0.3, 0.25f);
    return b;
}

Buffer Coin() {
    Buffer b(0.55);
    Tone first;
    first.frequency = MidiToHz(83);  // B5
    first.attack = 0.002;
    first.decay = 0.08;
    // The first note ends at 0.085 s while the second enters at 0.075 s, so the 10 ms overlap
    // hides any gap between them.
    first.hold = 0.07;
    first.release = 0.015;
    first.gain = 0.4f;
    first.partials = {{1, 1, 1}, {2, 0.35, 0.7}, {3, 0.18, 0.5}, {4, 0.08, 0.4}};
    AddTone(b, 0, first);
    Tone second = first;
    second.frequency = MidiToHz(88);  // E6
    second.decay = 0.17;
    second.hold = 0.4;
    second.release = 0.05;
    AddTone(b, 0.075, second);
    AddReverb(b, 0.3, 0.4, 0.2f);
    return b;
}

Buffer Alarm() {
    Buffer b(0.75);
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.frequency = i % 2 == 0 ? 880 : 659.3;
        t.attack = 0.012;
        // A decay much longer than the 0.15 s hold keeps each beep almost level, at about 86 %
        // when the release begins. Beeps last 0.175 s and start every 0.17 s, so they run into
        // each other without a pause.
        t.decay = 1.0;
        t.hold = 0.15;
        t.release = 0.025;
        t.gain = 0.4f;
        t.partials = {{1, 1, 1}, {3, 0.12, 1}, {5, 0.04, 1}};  // triangle-like, not harsh
        AddTone(b, i * 0.17, t);
    }
    return b;
}

Buffer Reshuffle() {
    Buffer b(0.7);
    AddNoiseSweep(b, 0, {350, 3200, 1.4, 0.28, 0.62, 1.8, 0.9f, 0.f, false, 21});
    // A lighter second layer, slightly later and across the stereo field, gives the swish.
    AddNoiseSweep(b, 0.08, {900, 5200, 2.2, 0.22, 0.5, 2.0, 0.4f, 0.f, false, 22});
    // Card flutter: soft ticks along the sweep.
    for (int i = 0; i < 9; ++i) {
        // Equal start and end frequencies keep each tick at a fixed pitch, from 2500 Hz up to 4900
        // Hz for the ninth. A seed of its own gives each tick different noise. The cast is
        // required because braces reject narrowing a non-constant int.
        AddNoiseSweep(b, 0.12 + i * 0.04,
                      {2500.0 + 300 * i, 2500.0 + 300 * i, 3.0, 0.001, 0.02, 2.0, 0.12f, 0.f, false,
                       static_cast<std::uint32_t>(30 + i)});
    }
    AddReverb(b, 0.3, 0.5, 0.2f);
    return b;
}

Buffer Bomb() {
    Buffer b(1.6);
    Tone thump;
    thump.frequency = 95;
    thump.glideTo = 32;
    thump.glideTime = 0.35;
    thump.attack = 0.003;
    thump.decay = 0.28;
    thump.hold = 0.9;
    thump.release = 0.2;
    thump.gain = 1.0f;
    thump.partials = {{1, 1, 1}, {2, 0.3, 0.5}};
    AddTone(b, 0, thump);
    // The blast: broadband noise whose brightness falls away, then a rumbling tail.
    AddNoiseSweep(b, 0, {6000, 180, 0.6, 0.004, 1.4, 3.0, 1.1f, 0.f, true, 41});
    // This layer ends last, at 0.05 + 1.5 = 1.55 s, and so sets the 1.6 s buffer length.
    AddNoiseSweep(b, 0.05, {400, 70, 0.7, 0.05, 1.5, 2.0, 0.9f, 0.f, true, 42});
    // Debris: a few short crackles.
    for (int i = 0; i < 6; ++i) {
        // The i % 3 term makes the spacing uneven so that the crackles don't sound like a pulse.
        // The starts are 0.08, 0.163, 0.246, 0.29, 0.373 and 0.456 s, with a shorter gap after the
        // third.
        AddNoiseSweep(b, 0.08 + 0.07 * i + 0.013 * (i % 3),
                      {3000.0 - 300 * i, 1500, 2.5, 0.001, 0.05, 2.5, 0.25f, 0.f, false,
                       static_cast<std::uint32_t>(50 + i)});
    }
    // Saturation depends on level, so here, unlike in the other clips, the layer gains also shape
    // the tone. It comes before the reverb so that the room rings with the already rounded blast
    // and its tail is not distorted.
    SoftClip(b, 2.2f);
    AddReverb(b, 0.6, 0.6, 0.3f);
    return b;
}

Buffer Hint() {
    Buffer b(1.5);
    Tone t;
    t.frequency = MidiToHz(88);  // E6
    t.attack = 0.002;
    t.decay = 0.45;
    t.hold = 1.2;
    t.release = 0.25;
    t.gain = 0.42f;
    t.partials = kBell;
    AddTone(b, 0, t);
    t.frequency = MidiToHz(95);  // B6
    t.gain = 0.3f;
    t.decay = 0.4;
    // The shorter hold makes up for the later start: this note ends at 0.14 + 1.05 + 0.25 = 1.44 s
    // and the first at 1.45 s, so both die away together.
    t.hold = 1.05;
    AddTone(b, 0.14, t);
    AddReverb(b, 0.55, 0.3, 0.35f);
    return b;
}

// A brass-like note: the bright partials fade faster, like a horn's.
Tone Horn(int midi, double hold, float gain, float pan) {
    Tone t;
    t.frequency = MidiToHz(midi);
    t.attack = 0.025;
    t.decay = 0.9;
    t.hold = hold;
    t.release = 0.08;
    t.gain = gain;
    t.pan = pan;
    t.vibratoHz = 5.5;
    // The depth is a fraction of the frequency, so 0.004 moves a 440 Hz note by about 1.8 Hz
    // either way. Callers get a plain Tone back and adjust fields such as attack or release for
    // their own clip.
    t.vibratoDepth = 0.004;
    t.partials = kBrass;
    return t;
}

Buffer Pass() {
    Buffer b(1.9);
    // G4 G4 G4 C5 … with a held C major chord at the end.
    // The pick-up notes are tongued short so that they stand apart.
    Tone pickUp = Horn(67, 0.08, 0.3f, 0);
    // With Horn's own 0.08 s release the notes would last 0.16 s and overlap at the 0.15 s
    // spacing. The shorter one ends each after 0.115 s, leaving 35 ms of silence before the next.
    pickUp.attack = 0.012;
    pickUp.release = 0.035;
    AddTone(b, 0.0, pickUp);
    AddTone(b, 0.15, pickUp);
    AddTone(b, 0.3, pickUp);
    AddTone(b, 0.45, Horn(72, 0.9, 0.34f, 0));
    AddTone(b, 0.45, Horn(64, 0.9, 0.2f, -0.3f));
    AddTone(b, 0.45, Horn(67, 0.9, 0.2f, 0.3f));
    AddTone(b, 0.45, Horn(48, 0.9, 0.22f, 0));
    AddNoiseSweep(b, 0.45, {7000, 3000, 1.0, 0.002, 0.8, 3.0, 0.05f, 0.f, false, 61});
    AddReverb(b, 0.6, 0.4, 0.35f);
    return b;
}

Buffer LevelUp() {
    Buffer b(1.1);
    const int notes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    for (int i = 0; i < 5; ++i) {
        Tone t;
        t.frequency = MidiToHz(notes[i]);
        t.attack = 0.002;
        // Only the last note is allowed to ring. The others are cut short but still overlap, since
        // 0.12 + 0.06 = 0.18 s is longer than the 0.075 s step.
        t.decay = i == 4 ? 0.35 : 0.15;
        t.hold = i == 4 ? 0.6 : 0.12;
        t.release = 0.06;
        t.gain = 0.38f;
        t.partials = kMallet;
        t.pan = -0.3f + 0.15f * i;
        AddTone(b, i * 0.075, t);
    }
    Tone top;
    top.frequency = MidiToHz(91);
    top.attack = 0.002;
    top.decay = 0.3;
    top.hold = 0.5;
    top.release = 0.1;
    top.gain = 0.18f;
    top.partials = kChime;
    // The start of 0.3 s equals 4 * 0.075, so this G6 sounds together with the last note of the
    // run. Change both if the step changes.
    AddTone(b, 0.3, top);
    AddReverb(b, 0.45, 0.3, 0.3f);
    return b;
}

Buffer Victory() {
    Buffer b(2.6);
    struct Note {
        double at;
        int midi;
        double hold;
    };
    const Note melody[] = {{0.0, 72, 0.13},  {0.15, 76, 0.13}, {0.3, 79, 0.13},
                           {0.45, 84, 0.33}, {0.8, 79, 0.13},  {0.95, 84, 1.2}};
    for (const Note& n : melody) {
        Tone t;
        t.frequency = MidiToHz(n.midi);
        t.attack = 0.004;
        t.decay = 0.5;
        t.hold = n.hold;
        t.release = 0.08;
        t.gain = 0.35f;
        t.fmRatio = 1.0;
        t.fmIndex = 1.2;
        t.fmDecay = 0.15;
        t.partials = kWarm;
        AddTone(b, n.at, t);
        // The doubling voice an octave up copies the note's timing, so the two stay in step.
        // Setting fmIndex to 0 removes the modulation that the copy would otherwise inherit.
        Tone bell = t;
        bell.frequency *= 2;
        bell.fmIndex = 0;
        bell.gain = 0.08f;
        bell.partials = kChime;
        AddTone(b, n.at, bell);
    }
    for (int midi : {48, 60, 64, 67}) {  // the closing C major chord
        Tone t = Horn(midi, 1.15, midi == 48 ? 0.2f : 0.13f, midi == 64 ? -0.35f : 0.35f);
        t.attack = 0.04;
        // The chord enters at 0.95 s with the last melody note. It ends at 0.95 + 1.15 + 0.08 =
        // 2.18 s, slightly before the melody's 2.23 s, and the rest of the 2.6 s is left to the
        // reverb.
        AddTone(b, 0.95, t);
    }
    AddReverb(b, 0.65, 0.35, 0.35f);
    return b;
}

Buffer Defeat() {
    Buffer b(2.3);
    const int notes[] = {67, 66, 65, 64};  // G4 F#4 F4 E4: the classic falling sigh
    for (int i = 0; i < 4; ++i) {
        Tone t = Horn(notes[i], i == 3 ? 0.95 : 0.32, 0.32f, 0);
        t.attack = 0.03;
        t.decay = 1.2;
        t.partials = kWarm;
        // The vector assigned above is a copy, so the extra partial stays in this note and kWarm
        // is unchanged for Victory.
        t.partials.push_back({4, 0.06, 0.6});
        if (i == 3) {
            t.vibratoHz = 4.5;
            t.vibratoDepth = 0.012;
            // The last note sags by 1.5 %, about a quarter of a semitone. The glide time matches
            // the 0.95 s hold, so the pitch keeps falling until the release.
            t.glideTo = MidiToHz(notes[i]) * 0.985;
            t.glideTime = 0.95;
        }
        AddTone(b, i * 0.38, t);
        Tone low = t;
        low.frequency /= 2;
        // The glide target must be halved along with the frequency, or the lower voice would climb
        // towards the upper one's target. Notes without a glide keep the 0 that means none.
        low.glideTo = t.glideTo > 0 ? t.glideTo / 2 : 0;
        low.gain = 0.14f;
        AddTone(b, i * 0.38, low);
    }
    AddReverb(b, 0.55, 0.45, 0.3f);
    return b;
}

Buffer CountdownTick() {
    Buffer b(0.12);
    Tone t;
    t.frequency = 1850;
    t.attack = 0.001;
    t.decay = 0.014;
    t.hold = 0.05;
    t.release = 0.02;
    t.gain = 0.55f;
    // The ratio 2.63 is not a whole number, so the two partials don't fuse into a clear pitch.
    t.partials = {{1, 1, 1}, {2.63, 0.4, 0.6}};  // wood-block colour
    AddTone(b, 0, t);
    AddNoiseSweep(b, 0, {2600, 2200, 3.0, 0.001, 0.018, 2.5, 0.3f, 0.f, false, 71});
    return b;
}

// A gentle loop: 16 bars at 96 beats per minute over Cmaj7 Am7 Fmaj7 G | Am7 Em7 Fmaj7 G, with
// a soft pad, a round bass, an electric-piano arpeggio, a vibraphone melody and a hushed shaker.
// Everything is written into a wrapping buffer, so the tails of the last bar sound over the first
// and the loop joins its start without a seam.
Buffer MusicLoop() {
    // A beat is 0.625 s and a bar 2.5 s, so the 16 bars last exactly 40 s. The length must stay a
    // whole number of bars, or the rhythm would stumble at the loop point.
    constexpr double beat = 60.0 / 96.0;
    constexpr double bar = 4 * beat;
    Buffer b(16 * bar, true);

    struct Chord {
        int root;
        int tones[4];
    };
    // Each entry covers two bars, so eight of them fill the 16. The roots drive the bass. The four
    // tones run from low to high, which the arpeggio relies on for its rise and fall.
    const Chord chords[8] = {
        {36, {60, 64, 67, 71}},  // Cmaj7
        {45, {57, 60, 64, 67}},  // Am7
        {41, {57, 60, 64, 65}},  // Fmaj7
        {43, {59, 62, 67, 69}},  // G6
        {45, {57, 60, 64, 67}},  // Am7
        {40, {59, 62, 64, 67}},  // Em7
        {41, {57, 60, 64, 65}},  // Fmaj7
        {43, {59, 62, 65, 67}},  // G7
    };

    for (int c = 0; c < 8; ++c) {
        const Chord& chord = chords[c];
        const double start = c * 2 * bar;
        // Pad: three slightly detuned voices per chord tone breathe slowly.
        for (int tone : chord.tones) {
            for (double detune : {-0.0025, 0.0, 0.0025}) {
                Tone pad;
                pad.frequency = MidiToHz(tone - 12) * (1 + detune);
                pad.attack = 0.9;
                // With a time constant of 40 s the pad loses only about 12 % over its 5 s hold, so
                // the attack, the release and the tremolo shape it.
                pad.decay = 40;
                pad.hold = 2 * bar;
                pad.release = 1.2;
                pad.gain = 0.028f;
                pad.pan = static_cast<float>(detune * 200);
                pad.tremoloHz = 0.25;
                pad.tremoloDepth = 0.2;
                pad.partials = {{1, 1, 1}, {2, 0.18, 1}, {3, 0.05, 1}};
                // Starting 0.3 s early lets the slow attack bloom near the bar line. The release
                // begins 5 s later, just as the next chord's pad enters, so neighbours cross-fade.
                // The first pad starts at -0.3 s, so AddTone and the buffer must cope with a
                // negative position; the last ends at 40.9 s and wraps into the first bar.
                AddTone(b, start - 0.3, pad);
            }
        }
        // Bass on beats one and three.
        for (int barIndex = 0; barIndex < 2; ++barIndex) {
            for (int beatIndex : {0, 2}) {
                Tone bass;
                bass.frequency = MidiToHz(chord.root);
                bass.attack = 0.012;
                bass.decay = 0.7;
                // Held for 1.0625 s plus a 0.12 s release, each note ends before the next one two
                // beats (1.25 s) later, so low notes of different chords don't blur.
                bass.hold = beat * 1.7;
                bass.release = 0.12;
                bass.gain = 0.2f;
                bass.partials = {{1, 1, 1}, {2, 0.3, 0.7}, {3, 0.06, 0.5}};
                AddTone(b, start + barIndex * bar + beatIndex * beat, bass);
            }
        }
        // Electric-piano arpeggio in eighths, rising then falling through the chord.
        const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int barIndex = 0; barIndex < 2; ++barIndex) {
            for (int e = 0; e < 8; ++e) {
                Tone ep;
                // The peak of the pattern is lifted an octave. Over the first chord the notes are
                // 60, 64, 67, 83, 67, 64, 67, 64.
                ep.frequency = MidiToHz(chord.tones[pattern[e]] + (e == 3 ? 12 : 0));
                ep.attack = 0.004;
                ep.decay = 0.45;
                ep.hold = beat * 0.9;
                ep.release = 0.15;
                ep.gain = e == 0 ? 0.085f : 0.065f;
                ep.pan = e % 2 ? 0.3f : -0.3f;
                ep.fmRatio = 1.0;
                ep.fmIndex = 1.1;
                ep.fmDecay = 0.18;
                ep.partials = {{1, 1, 1}, {2, 0.12, 0.6}};
                AddTone(b, start + barIndex * bar + e * beat / 2, ep);
            }
        }
    }

    // The melody: bar, beat, length in beats, note.
    struct Note {
        int bar;
        double beat;
        double beats;
        int midi;
    };
    // Bars and beats count from 0. The entry {1, 2, 1, 74} starts at 1 * 2.5 + 2 * 0.625 = 3.75 s.
    // Keep bars within 0 to 15, because a later one would wrap round onto the opening.
    const Note melody[] = {
        {0, 0, 1.5, 76},   {0, 1.5, 0.5, 79}, {0, 2, 1, 81},      {0, 3, 1, 79},
        {1, 0, 2, 76},     {1, 2, 1, 74},     {1, 3, 1, 72},      {2, 0, 1.5, 72},
        {2, 1.5, 0.5, 76}, {2, 2, 2, 79},     {3, 0, 1, 81},      {3, 1, 1, 79},
        {3, 2, 2, 76},     {4, 0, 1.5, 81},   {4, 1.5, 0.5, 79},  {4, 2, 1, 76},
        {4, 3, 1, 72},     {5, 0, 3, 74},     {6, 0, 1, 74},      {6, 1, 1, 76},
        {6, 2, 1, 79},     {6, 3, 1, 83},     {7, 0, 2, 81},      {7, 2, 2, 79},
        {8, 0, 1.5, 84},   {8, 1.5, 0.5, 83}, {8, 2, 2, 81},      {9, 0, 1, 76},
        {9, 1, 1, 79},     {9, 2, 2, 81},     {10, 0, 1.5, 79},   {10, 1.5, 0.5, 76},
        {10, 2, 1, 74},    {10, 3, 1, 76},    {11, 0, 3, 71},     {12, 0, 1, 81},
        {12, 1, 1, 84},    {12, 2, 1, 81},    {12, 3, 1, 79},     {13, 0, 2, 77},
        {13, 2, 2, 76},    {14, 0, 1.5, 74},  {14, 1.5, 0.5, 76}, {14, 2, 2, 79},
        {15, 0, 2, 74},
    };
    for (const Note& n : melody) {
        Tone vib;
        vib.frequency = MidiToHz(n.midi);
        vib.attack = 0.006;
        vib.decay = 0.9;
        // Holding 95 % of the written length gives repeated or stepwise notes a fresh start, while
        // the release still carries over into the next note.
        vib.hold = n.beats * beat * 0.95;
        vib.release = 0.25;
        vib.gain = 0.13f;
        vib.pan = 0.1f;
        vib.tremoloHz = 4.8;
        vib.tremoloDepth = 0.18;
        vib.partials = {{1, 1, 1}, {4, 0.12, 0.2}, {2, 0.08, 0.5}};
        AddTone(b, n.bar * bar + n.beat * beat, vib);
    }

    // Shaker on the off-beats.
    for (int e = 0; e < 16 * 8; ++e) {
        // Even eighths fall on the beat and are skipped. Of the rest, e % 4 == 3 is the off-beat
        // after beats two and four and gets the louder 0.05 gain. Seeds from 1000 + e make no two
        // hits use the same seed.
        if (e % 2 == 0) {
            continue;
        }
        AddNoiseSweep(b, e * beat / 2,
                      {8500, 7500, 1.5, 0.004, 0.07, 2.5, (e % 4 == 3) ? 0.05f : 0.035f, 0.2f,
                       false, static_cast<std::uint32_t>(1000 + e)});
    }

    // The room has to come after the last layer, since it processes only what is already in the
    // buffer, including tails that wrapped to the start.
    AddReverb(b, 0.7, 0.45, 0.3f);
    return b;
}

// One row of the output table. The file name has no extension, and peak is the linear level passed
// to Normalize. The loop flag skips the fade-out and selects the seam and 30 s checks instead of
// the effect length limits.
struct Clip {
    const char* file;
    const char* purpose;
    std::function<Buffer()> make;
    float peak;
    bool stereo;
    bool loop;
};

}  // namespace

// A bad clip doesn't stop the run: the remaining ones are still made, and the exit code is 1 at
// the end. The checks read the statistics of the written samples, so a clip that fails them
// already has its file in the folder.
int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (const int failed = toolsupport::OutputFolder(argc, argv, folder)) {
        return failed;
    }

    const Clip clips[] = {
        {"button", "soft click", Button, 0.55f, false, false},
        {"window_open", "window pop", WindowOpen, 0.6f, false, false},
        {"wrong_link", "wrong-line buzz", WrongLink, 0.5f, false, false},
        {"link_sparkle", "link sparkle", LinkSparkle, 0.6f, true, false},
        {"star_collect", "star chime", StarCollect, 0.5f, false, false},
        {"coin", "coin ding", Coin, 0.55f, false, false},
        {"alarm", "two-tone alarm", Alarm, 0.42f, false, false},
        {"reshuffle", "reshuffle whoosh", Reshuffle, 0.65f, true, false},
        {"bomb", "explosion", Bomb, 0.85f, true, false},
        {"hint", "hint bell", Hint, 0.6f, true, false},
        {"pass", "pass fanfare", Pass, 0.7f, true, false},
        {"level_up", "level-up jingle", LevelUp, 0.65f, true, false},
        {"victory", "victory jingle", Victory, 0.7f, true, false},
        {"defeat", "defeat jingle", Defeat, 0.65f, true, false},
        {"countdown_tick", "countdown tick", CountdownTick, 0.5f, false, false},
        {"music_loop", "background music loop", MusicLoop, 0.6f, true, true},
    };

    bool ok = true;
    for (const Clip& clip : clips) {
        Buffer buffer = clip.make();
        // The order matters. Removing the offset after the fade would lift the silent end away
        // from zero, and normalizing earlier would let the other two steps change the peak again.
        RemoveDc(buffer);
        // A loop must not be faded, because the dip to silence would be heard at every repeat.
        if (!clip.loop) {
            FadeOut(buffer, 0.01);
        }
        Normalize(buffer, clip.peak);
        WaveStats stats;
        const std::string path = (folder / (std::string(clip.file) + ".wav")).string();
        if (!WriteWave(path, buffer, clip.stereo, stats)) {
            ok = false;
            continue;
        }
        // The floor of 1e-9 keeps log10 away from zero, so a silent clip prints -180 dB instead of
        // minus infinity. A peak of 0.55 prints about -5.2.
        const double peakDb = 20 * std::log10(std::max(stats.peak, 1e-9));
        std::printf("%-15s %-22s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS", clip.file, clip.purpose,
                    stats.seconds, peakDb, 20 * std::log10(std::max(stats.rms, 1e-9)));
        if (clip.loop) {
            std::printf("  seam %.4f (largest step inside %.4f)", stats.seamJump,
                        stats.largestStep);
        }
        std::printf("\n");
        std::string fault;
        // The first matching fault is the one reported. The limit is the largest positive 16-bit
        // sample, with a tiny margin for rounding.
        if (stats.peak >= 32767.0 / 32768.0 - 1e-9) {
            fault = "reaches full scale";
        } else if (stats.peak < 0.05 || stats.rms < 0.003) {
            fault = "is nearly silent";
        } else if (!clip.loop && (stats.seconds < 0.05 || stats.seconds > 3.0)) {
            fault = "has an unusual length for an effect";
        } else if (clip.loop && stats.seconds < 30.0) {
            fault = "is shorter than 30 s";
        } else if (clip.loop && stats.seamJump > stats.largestStep) {
            // The step across the loop point is judged against the clip's own largest step between
            // neighbouring samples, so the limit adapts to the material instead of being a fixed
            // number.
            fault = "jumps where the loop joins its start";
        }
        if (!fault.empty()) {
            std::fprintf(stderr, "error: %s %s\n", clip.file, fault.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
