/*
 * Turns a recipe into 16-bit mono samples and wraps samples in a WAV file image. Render adds each
 * voice into one floating-point mix through AddVoice, which shapes every sample with an optional
 * low-pass filter and Envelope, and only then scales the whole mix to the recipe's peak. Voice
 * gains are therefore relative to one another and do not set the final loudness. No state survives
 * a call, and the noise seed comes from the recipe's name.
 */
#include "SfxSynth.h"

#include <algorithm>
#include <cmath>

namespace ib::sfx {
namespace {
constexpr double kTwoPi = 6.283185307179586;

// Attack climbs from 0 to 1, decay falls to sustain, and release multiplies whatever level
// applies, so it also fades a voice that ends mid-attack. With the default voice, t = 0.03 gives 1
// - 0.3 * 0.025 / 0.05 = 0.85.
double Envelope(const SfxVoice& v, double t) {
    if (t < 0 || t >= v.length) return 0;
    double level = v.sustain;
    if (t < v.attack)
        level = t / v.attack;
    else if (t < v.attack + v.decay)
        level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    double untilEnd = v.length - t;
    if (untilEnd < v.release) level *= untilEnd / v.release;  // never taken with release 0
    return level;
}

double Oscillator(Wave w, double phase) {  // phase in cycles, [0, 1)
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Triangle:
            return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::Noise:
            return 0;
    }
    return 0;
}

void AddVoice(const SfxVoice& v, uint32_t seed, int rate, std::vector<double>& mix) {
    size_t first = static_cast<size_t>(std::lround(v.start * static_cast<float>(rate)));
    size_t count = static_cast<size_t>(std::lround(v.length * static_cast<float>(rate)));
    // Unsigned arithmetic wraps by definition, so neighbouring seeds start the same well-separated
    // noise sequences on every platform.
    uint32_t rng = seed * 2654435761u + 12345u;
    double phase = 0, noise = 0, filtered = 0;
    // One-pole filter coefficient: 1 passes the sample unchanged, smaller values follow the input
    // more slowly.
    double alpha = v.lowpass > 0 ? 1 - std::exp(-kTwoPi * v.lowpass / rate) : 1;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double f = v.freq;
        // Equal times give equal pitch ratios: a sweep from 440 to 110 Hz passes 220 Hz halfway
        // through.
        if (v.freqEnd > 0 && v.freq > 0) f = v.freq * std::pow(v.freqEnd / v.freq, t / v.length);
        if (v.vibratoDepth != 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t) / 12);
        double s;
        if (v.wave == Wave::Noise) {
            if (i == 0 || phase >= 1) {  // draw a new value (xorshift32: the same everywhere)
                rng ^= rng << 13;
                rng ^= rng >> 17;
                rng ^= rng << 5;
                noise = static_cast<double>(rng) / 2147483648.0 - 1;
                phase -= std::floor(phase);
            }
            // At 22050 Hz, f = 5512.5 adds 0.25 per sample, so each noise value is held for four
            // samples.
            phase += f > 0 ? f / rate : 1;
            s = noise;
        } else {
            s = Oscillator(v.wave, phase);
            phase += f / rate;
            phase -= std::floor(phase);
        }
        filtered += alpha * (s - filtered);
        mix[first + i] += filtered * v.gain * Envelope(v, t);
    }
}

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<int16_t> Render(const SfxRecipe& recipe, int sampleRate) {
    std::vector<double> mix(static_cast<size_t>(std::lround(recipe.length * static_cast<float>(sampleRate))),
                            0.0);
    uint32_t seed = 1;
    for (char c : recipe.name) seed = seed * 31 + static_cast<uint8_t>(c);
    for (size_t i = 0; i < recipe.voices.size(); ++i)
        AddVoice(recipe.voices[i], seed + static_cast<uint32_t>(i), sampleRate, mix);
    double loudest = 0;
    for (double s : mix) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty mix has no peak to divide by, so it stays at zero.
    double scale = loudest > 0 ? recipe.peak / loudest : 0;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767));
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    std::vector<uint8_t> b;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes less 8 is 36.
    Put(b, 36 + dataBytes, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(b, 16, 4);
    Put(b, 1, 2);  // PCM
    Put(b, static_cast<uint32_t>(channels), 2);
    Put(b, static_cast<uint32_t>(sampleRate), 4);
    Put(b, static_cast<uint32_t>(sampleRate * channels * 2), 4);
    Put(b, static_cast<uint32_t>(channels * 2), 2);
    Put(b, 16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put(b, dataBytes, 4);
    for (int16_t s : samples) Put(b, static_cast<uint16_t>(s), 2);
    return b;
}

}  // namespace ib::sfx
