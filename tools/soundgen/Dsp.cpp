/*
 * Synthesises sounds in stereo float buffers and writes them as 16-bit wave files. AddTone and
 * AddNoiseSweep mix into a Buffer through Add, so sounds overlap by simple addition and may exceed
 * 1 along the way. The other passes then rework the whole buffer in place: reverb, soft clipping,
 * fading, removal of the mean and scaling to a peak. Their order matters, since any pass that
 * changes the level after Normalize moves the peak again, and WriteWave cuts off whatever lies
 * beyond 1. A wrapping buffer is treated as a loop, both when mixing and in the reverb.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace soundgen {

// The length is rounded to the nearest frame. `right` takes its size from `left`, so `left` has to
// be declared first in the class.
Buffer::Buffer(double seconds, bool wrapAround)
    : left(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.f),
      right(left.size(), 0.f),
      wrap(wrapAround) {}

void Buffer::Add(long i, float value, float pan) {
    const double angle = (static_cast<double>(pan) + 1.0) * kPi / 4.0;
    AddStereo(i, static_cast<float>(value * std::cos(angle) * std::sqrt(2.0)),
              static_cast<float>(value * std::sin(angle) * std::sqrt(2.0)));
}

// In a wrapping buffer a tail past the end lands at the beginning: with 1000 frames, 1010 becomes
// 10 and -1 becomes 999. Otherwise frames outside are dropped, so callers need not trim their
// sounds. The check for an empty buffer also keeps the remainder from dividing by zero.
void Buffer::AddStereo(long i, float l, float r) {
    const long n = static_cast<long>(left.size());
    if (n == 0) {
        return;
    }
    if (wrap) {
        i %= n;
        if (i < 0) {
            i += n;
        }
    } else if (i < 0 || i >= n) {
        return;
    }
    left[static_cast<std::size_t>(i)] += l;
    right[static_cast<std::size_t>(i)] += r;
}

// A xorshift generator: the same seed gives the same noise on each run. A state of 0 would stay 0
// for good. The divisor is half of the largest 32-bit value, which maps the state to -1..1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

// Only the coefficients change, not the stored samples, so a running filter can be retuned without
// a restart. The frequency is held below half the sample rate, where the formulas stop making
// sense; q must not be 0.
void Biquad::Set(Kind kind, double frequency, double q) {
    frequency = std::clamp(frequency, 10.0, kRate * 0.45);
    const double w0 = 2 * kPi * frequency / kRate;
    const double alpha = std::sin(w0) / (2 * q);
    const double c = std::cos(w0);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case Kind::HighPass:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        case Kind::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    const double a0 = 1 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

// The older sample of each pair has to be shifted before the newer one is replaced.
float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

// Equal temperament around note 69 at 440 Hz; twelve notes double the frequency, so 81 gives 880.
double MidiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void AddTone(Buffer& out, double start, const Tone& tone) {
    const long first = std::lround(start * kRate);
    const double total = tone.hold + tone.release;
    const long count = std::lround(total * kRate);
    // Each partial sums up its own phase step by step. Computing it from t times the current
    // frequency would make the wave jump whenever a glide or vibrato changes that frequency.
    std::vector<double> phases(tone.partials.size(), 0.0);
    double modPhase = 0;
    for (long n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        double f = tone.frequency;
        if (tone.glideTo > 0) {
            const double k = std::min(1.0, t / std::max(1e-4, tone.glideTime));
            // Exponential glide sounds even across the octave.
            f = tone.frequency * std::pow(tone.glideTo / tone.frequency, k);
        }
        if (tone.vibratoDepth > 0) {
            // The vibrato fades in, as a player's would.
            const double depth = tone.vibratoDepth * std::min(1.0, t / 0.25);
            f *= 1.0 + depth * std::sin(2 * kPi * tone.vibratoHz * t);
        }
        double env = 1.0;
        if (t < tone.attack) {
            env = 0.5 - 0.5 * std::cos(kPi * t / tone.attack);
        }
        if (t > tone.hold) {
            const double r = std::min(1.0, (t - tone.hold) / tone.release);
            // Multiplied into the attack, not put in its place, so a hold shorter than the attack
            // still fades without a jump.
            env *= 0.5 + 0.5 * std::cos(kPi * r);
        }
        double mod = 0;
        if (tone.fmIndex > 0) {
            // The modulator follows the glide and vibrato through f. Its strength dies away with
            // fmDecay, so the tone is richest at its start and then becomes plainer.
            modPhase += 2 * kPi * f * tone.fmRatio / kRate;
            mod = tone.fmIndex * std::exp(-t / tone.fmDecay) * std::sin(modPhase);
        }
        double sample = 0;
        for (std::size_t p = 0; p < tone.partials.size(); ++p) {
            const Partial& partial = tone.partials[p];
            const double pf = f * partial.ratio;
            // Partials this close to half the sample rate are left out, as beyond it they would
            // fold back as false lower tones.
            if (pf >= kRate * 0.45) {
                continue;
            }
            phases[p] += 2 * kPi * pf / kRate;
            // Fading starts only after the attack. With decay 0.8 and decayScale 0.5 a partial
            // falls to about 37% in 0.4 seconds.
            const double decay =
                std::exp(-std::max(0.0, t - tone.attack) / (tone.decay * partial.decayScale));
            sample += partial.amp * decay * std::sin(phases[p] + mod);
        }
        double trem = 1.0;
        if (tone.tremoloDepth > 0) {
            trem = 1.0 - tone.tremoloDepth * (0.5 + 0.5 * std::sin(2 * kPi * tone.tremoloHz * t));
        }
        out.Add(first + n, static_cast<float>(sample * env * trem * tone.gain), tone.pan);
    }
}

void AddNoiseSweep(Buffer& out, double start, const NoiseSweep& sweep) {
    Noise noise(sweep.seed);
    Biquad filter;
    const long first = std::lround(start * kRate);
    const long count = std::lround(sweep.length * kRate);
    for (long n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double k = t / sweep.length;
        // Retuning costs several transcendental calls, so it is done every 16 frames; frame 0 is
        // among them, so the filter is set before its first use. The sweep is even in octaves:
        // from 200 to 3200 Hz it is at 800 halfway.
        if (n % 16 == 0) {
            const double f = sweep.fromHz * std::pow(sweep.toHz / sweep.fromHz, k);
            filter.Set(sweep.lowPass ? Biquad::Kind::LowPass : Biquad::Kind::BandPass, f, sweep.q);
        }
        double env;
        if (t < sweep.attack) {
            env = 0.5 - 0.5 * std::cos(kPi * t / sweep.attack);
        } else {
            const double fall = (t - sweep.attack) / std::max(1e-4, sweep.length - sweep.attack);
            // A higher decayPower falls faster at first: halfway through the fall, 1 leaves 0.5
            // and 2 leaves 0.25.
            env = std::pow(std::max(0.0, 1.0 - fall), sweep.decayPower);
        }
        out.Add(first + n, static_cast<float>(filter.Process(noise.Next()) * env * sweep.gain),
                sweep.pan);
    }
}

namespace {

// A delay line that feeds back into itself. The slot at index_ holds the oldest sample, so it must
// be read before it is overwritten. The returning sound passes through a smoothing step, so a
// higher damp makes the treble die sooner.
class Comb {
  public:
    explicit Comb(std::size_t size) : buffer_(size, 0.f) {}
    float Process(float x, float feedback, float damp) {
        const float y = buffer_[index_];
        store_ = y * (1 - damp) + store_ * damp;
        buffer_[index_] = x + store_ * feedback;
        index_ = (index_ + 1) % buffer_.size();
        return y;
    }

  private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
    float store_ = 0;
};

class AllPass {
  public:
    explicit AllPass(std::size_t size) : buffer_(size, 0.f) {}
    float Process(float x) {
        const float b = buffer_[index_];
        buffer_[index_] = x + b * 0.5f;
        index_ = (index_ + 1) % buffer_.size();
        return b - x;
    }

  private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
};

// Eight combs side by side are summed, then run through the all-passes one after another, which
// thickens the echoes. The unequal lengths keep the echoes from falling together. The delay lines
// keep their contents between calls, so each output channel needs its own Room.
struct Room {
    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;
    explicit Room(int spread) {
        for (int size : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) {
            combs.emplace_back(static_cast<std::size_t>(size + spread));
        }
        for (int size : {556, 441, 341, 225}) {
            allPasses.emplace_back(static_cast<std::size_t>(size + spread));
        }
    }
    float Process(float x, float feedback, float damp) {
        float sum = 0;
        for (Comb& c : combs) {
            sum += c.Process(x, feedback, damp);
        }
        for (AllPass& a : allPasses) {
            sum = a.Process(sum);
        }
        return sum;
    }
};

}  // namespace

void AddReverb(Buffer& buffer, double roomSize, double damping, float wet) {
    Room left(0);
    Room right(23);
    // A roomSize of 0 to 1 gives 0.7 to 0.98. Feedback has to stay below 1, or the echoes would
    // never die away.
    const auto feedback = static_cast<float>(0.7 + 0.28 * roomSize);
    const auto damp = static_cast<float>(damping * 0.4);
    const std::size_t n = buffer.Size();
    std::vector<float> outL(n), outR(n);
    // For a loop the first pass only fills the delay lines, and the second overwrites its output,
    // so the start already carries the tail of the end. The buffer itself stays untouched until
    // both passes are done, as both read it.
    const int passes = buffer.wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const float in = (buffer.left[i] + buffer.right[i]) * 0.015f;
            outL[i] = left.Process(in, feedback, damp);
            outR[i] = right.Process(in, feedback, damp);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        buffer.left[i] += outL[i] * wet;
        buffer.right[i] += outR[i] * wet;
    }
}

// Dividing by tanh(drive) keeps 1 at 1 while quieter samples are lifted: with drive 2, 0.5 becomes
// about 0.79. Drive must not be 0.
void SoftClip(Buffer& buffer, float drive) {
    const float norm = std::tanh(drive);
    for (auto* channel : {&buffer.left, &buffer.right}) {
        for (float& s : *channel) {
            s = std::tanh(s * drive) / norm;
        }
    }
}

// Both channels share one scale, which keeps the stereo balance. Silence is left as it is, since
// there is no peak to divide by.
void Normalize(Buffer& buffer, float peak) {
    float current = 0;
    for (std::size_t i = 0; i < buffer.Size(); ++i) {
        current = std::max({current, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
    }
    if (current <= 0) {
        return;
    }
    const float scale = peak / current;
    for (auto* channel : {&buffer.left, &buffer.right}) {
        for (float& s : *channel) {
            s *= scale;
        }
    }
}

void FadeOut(Buffer& buffer, double seconds) {
    const std::size_t n = buffer.Size();
    const std::size_t count = std::min(n, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = n - count + k;
        // k + 1 makes the very last frame exactly 0. Over four frames the gains are about 0.85,
        // 0.5, 0.15 and 0.
        const auto g = static_cast<float>(0.5 + 0.5 * std::cos(kPi * (k + 1) / count));
        buffer.left[i] *= g;
        buffer.right[i] *= g;
    }
}

// Each channel loses its own mean. Run after FadeOut, this would lift the silent end off zero
// again.
void RemoveDc(Buffer& buffer) {
    for (auto* channel : {&buffer.left, &buffer.right}) {
        double sum = 0;
        for (float s : *channel) {
            sum += s;
        }
        const float mean = channel->empty() ? 0.f : static_cast<float>(sum / channel->size());
        for (float& s : *channel) {
            s -= mean;
        }
    }
}

namespace {

// Writes the lowest byte first whatever the machine's own order: 0x1234 in two bytes goes out as
// 34 12.
void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::int16_t ToPcm(float s) {
    const long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(v, -32767L, 32767L));
}

}  // namespace

// With `stereo` false the file gets the average of both channels. The stats are taken from the
// rounded 16-bit samples, so they describe what is written and not the float buffer.
bool WriteWave(const std::string& path, const Buffer& buffer, bool stereo, WaveStats& stats) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const std::uint32_t channels = stereo ? 2 : 1;
    const auto frames = static_cast<std::uint32_t>(buffer.Size());
    const std::uint32_t dataBytes = frames * channels * 2;
    out.write("RIFF", 4);
    // The size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data chunk's header, then the samples. 1000 stereo frames give 4000 and 4036.
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, kRate, 4);
    PutLe(out, kRate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);

    double peak = 0, sumSquares = 0, largestStep = 0;
    std::int16_t previous[2] = {0, 0};
    std::int16_t firstFrame[2] = {0, 0};
    for (std::uint32_t i = 0; i < frames; ++i) {
        const float values[2] = {buffer.left[i], buffer.right[i]};
        for (std::uint32_t c = 0; c < channels; ++c) {
            const float v = stereo ? values[c] : 0.5f * (values[0] + values[1]);
            const std::int16_t pcm = ToPcm(v);
            PutLe(out, static_cast<std::uint16_t>(pcm), 2);
            const double x = pcm / 32768.0;
            peak = std::max(peak, std::fabs(x));
            sumSquares += x * x;
            if (i == 0) {
                firstFrame[c] = pcm;
            } else {
                // Steps are measured within a channel, from the second frame on; a large one hints
                // at a click.
                largestStep = std::max(largestStep, std::fabs(pcm - previous[c]) / 32768.0);
            }
            previous[c] = pcm;
        }
    }
    stats.seconds = static_cast<double>(frames) / kRate;
    stats.peak = peak;
    stats.rms = frames ? std::sqrt(sumSquares / (frames * channels)) : 0;
    stats.largestStep = largestStep;
    double seam = 0;
    for (std::uint32_t c = 0; c < channels; ++c) {
        // After the loop `previous` holds the last frame, so this is the jump heard when the sound
        // repeats from its start.
        seam = std::max(seam, std::fabs(previous[c] - firstFrame[c]) / 32768.0);
    }
    stats.seamJump = seam;
    return static_cast<bool>(out);
}

}  // namespace soundgen
