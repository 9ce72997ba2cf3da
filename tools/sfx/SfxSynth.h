#pragma once
// A tiny synthesiser for the game's sound effects: a recipe is a few voices (an oscillator or noise,
// a pitch sweep, an envelope, an optional low-pass filter) mixed and normalised into 16-bit samples.
// Everything is computed from the recipe alone, so the same recipe always gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace ib::sfx {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct SfxVoice {
    Wave wave = Wave::Sine;
    float start = 0;      // [seconds into the sound]
    float length = 0.2f;  // [seconds]
    float freq = 440;     // [Hz]; for noise, how often a new value is drawn (0: every sample)
    float freqEnd = 0;    // [Hz] at the end of the voice, swept exponentially; 0: no sweep
    float gain = 1;
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.1f;  // [seconds], sustain a level
    float lowpass = 0;                                                     // cut-off [Hz]; 0: none
    float vibratoHz = 0, vibratoDepth = 0;                                 // depth [semitones]
};

struct SfxRecipe {
    std::string name;     // file name without ".wav"
    float length = 0.5f;  // [seconds]
    float peak = 0.8f;    // the mix is scaled so its loudest sample reaches this [0, 1]
    std::vector<SfxVoice> voices;
};

/// Renders `recipe` as mono samples at `sampleRate` [Hz].
std::vector<int16_t> Render(const SfxRecipe& recipe, int sampleRate);
/// A complete 16-bit PCM WAV file of interleaved `samples`.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels);

}  // namespace ib::sfx
