#pragma once

// Small building blocks for synthesizing the game's sounds: oscillators with envelopes, filtered
// noise, a plate-like reverb and a WAV writer. Everything is deterministic.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A stereo buffer; effects keep both channels equal. When `wrap` is set, anything written past
// the end continues at the start, which makes a loop whose end joins its beginning.
struct Buffer {
    std::vector<float> left;
    std::vector<float> right;
    bool wrap = false;

    explicit Buffer(double seconds, bool wrapAround = false);
    std::size_t Size() const { return left.size(); }
    double Seconds() const { return static_cast<double>(left.size()) / kRate; }
    // Adds a sample at index i with a constant-power pan (-1 left … 1 right).
    void Add(long i, float value, float pan = 0.f);
    void AddStereo(long i, float l, float r);
};

// Deterministic white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next();

  private:
    std::uint32_t state_;
};

// Second-order filter (RBJ cookbook). Coefficients may be changed while it runs.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    void Set(Kind kind, double frequency, double q);
    float Process(float x);

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One partial of a tone: frequency ratio to the fundamental, amplitude and how much faster (< 1)
// or slower (> 1) than the tone's decay it fades.
struct Partial {
    double ratio;
    double amp;
    double decayScale;
};

struct Tone {
    double frequency = 440;
    double glideTo = 0;       // frequency reached at the end of the glide (0 = no glide)
    double glideTime = 0.05;  // seconds
    double attack = 0.005;    // seconds
    double decay = 0.3;       // time constant of the exponential decay, seconds
    double hold = 0.3;        // seconds from the start until the release begins
    double release = 0.03;    // seconds of a smooth fade to zero
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
    double tremoloHz = 0;
    double tremoloDepth = 0;
    double fmRatio = 0;  // a modulator at this ratio gives an electric-piano colour
    double fmIndex = 0;
    double fmDecay = 0.2;
    float gain = 0.5f;
    float pan = 0.f;
    std::vector<Partial> partials{{1, 1, 1}};
};

// Adds a tone starting at `start` seconds.
void AddTone(Buffer& out, double start, const Tone& tone);

double MidiToHz(int note);

// A noise burst through a band-pass filter whose centre moves from `fromHz` to `toHz`, shaped by
// an envelope that rises for `attack` seconds and then falls until `length`.
struct NoiseSweep {
    double fromHz = 1000;
    double toHz = 1000;
    double q = 1.0;
    double attack = 0.01;
    double length = 0.2;
    double decayPower = 1.0;  // shape of the fall: 1 linear, larger falls faster
    float gain = 0.3f;
    float pan = 0.f;
    bool lowPass = false;  // low-pass instead of band-pass
    std::uint32_t seed = 1;
};
void AddNoiseSweep(Buffer& out, double start, const NoiseSweep& sweep);

// A Schroeder/Freeverb-style room added to the buffer with the given wet level. For a wrapping
// buffer the room runs over the loop twice so that its tail at the end flows into the start.
void AddReverb(Buffer& buffer, double roomSize, double damping, float wet);

// Gentle saturation that rounds peaks off.
void SoftClip(Buffer& buffer, float drive);
void Normalize(Buffer& buffer, float peak);
// Fades the last `seconds` smoothly to silence (for one-shot effects).
void FadeOut(Buffer& buffer, double seconds);
// Removes any constant offset.
void RemoveDc(Buffer& buffer);

struct WaveStats {
    double seconds = 0;
    double peak = 0;  // of the 16-bit samples, 1.0 = full scale
    double rms = 0;
    double seamJump = 0;     // |last - first| sample, relative to full scale
    double largestStep = 0;  // largest step between neighbouring samples inside the clip
};

// Writes 16-bit PCM; mono when both channels are equal.
bool WriteWave(const std::string& path, const Buffer& buffer, bool stereo, WaveStats& stats);

}  // namespace soundgen
