#include "SfxRecipes.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace ib::sfx {
namespace {

SfxVoice Tone(Wave w, float start, float length, float freq, float gain = 1) {
    SfxVoice v;
    v.wave = w;
    v.start = start;
    v.length = length;
    v.freq = freq;
    v.gain = gain;
    return v;
}

SfxVoice Sweep(Wave w, float length, float from, float to, float gain = 1) {
    SfxVoice v = Tone(w, 0, length, from, gain);
    v.freqEnd = to;
    return v;
}

SfxVoice Envelope(SfxVoice v, float attack, float decay, float sustain, float release) {
    v.attack = attack;
    v.decay = decay;
    v.sustain = sustain;
    v.release = release;
    return v;
}

SfxVoice Filtered(SfxVoice v, float lowpass) {
    v.lowpass = lowpass;
    return v;
}

float Note(int semitonesFromA4) {
    return 440.f * std::pow(2.f, static_cast<float>(semitonesFromA4) / 12.f);
}

SfxRecipe Music() {
    // Eight bars of a minor riff at 120 beats a minute: bass on every beat, a pad per bar, a hat on
    // the off-beats. Every voice ends inside the loop, so it repeats without a click.
    SfxRecipe r{"music", 16.f, 0.6f, {}};
    const int roots[] = {-24, -24, -21, -19, -24, -24, -16, -17};  // A, A, C, D, A, A, F, E (A2 based)
    const float beat = 0.5f;
    for (int bar = 0; bar < 8; ++bar) {
        int root = roots[bar];
        float at = static_cast<float>(bar * 4) * beat;
        for (int b = 0; b < 4; ++b) {
            int note = root + (b == 2 ? 7 : 0) - 12;
            r.voices.push_back(Filtered(
                Envelope(Tone(Wave::Saw, at + static_cast<float>(b) * beat, beat * 0.9f, Note(note), 0.5f),
                         0.005f, 0.1f, 0.5f, 0.08f),
                900));
            r.voices.push_back(Filtered(
                Envelope(Tone(Wave::Noise, at + static_cast<float>(b) * beat + beat / 2, 0.06f, 0, 0.12f),
                         0.001f, 0.03f, 0.2f, 0.02f),
                6000));
        }
        r.voices.push_back(
            Envelope(Tone(Wave::Sine, at, 4 * beat - 0.05f, Note(root + 24), 0.4f), 0.05f, 0.3f, 0.5f, 0.2f));
        for (int k : {3, 7}) {
            SfxVoice pad = Envelope(Tone(Wave::Triangle, at, 4 * beat - 0.05f, Note(root + 24 + k), 0.2f),
                                    0.2f, 0.3f, 0.6f, 0.3f);
            pad.vibratoHz = 5;
            pad.vibratoDepth = 0.1f;
            r.voices.push_back(pad);
        }
        SfxVoice kick = Envelope(Sweep(Wave::Sine, 0.15f, 120, 45, 0.9f), 0.002f, 0.05f, 0.4f, 0.08f);
        kick.start = at;
        r.voices.push_back(kick);
        kick.start = at + 2 * beat;
        r.voices.push_back(kick);
    }
    return r;
}

}  // namespace

std::vector<SfxRecipe> GameSounds() {
    std::vector<SfxRecipe> sounds;
    // The gorilla's gun: a snap of noise over a falling square.
    sounds.push_back({"shot",
                      0.25f,
                      0.85f,
                      {Filtered(Envelope(Tone(Wave::Noise, 0, 0.18f, 0), 0.001f, 0.04f, 0.3f, 0.12f), 5000),
                       Envelope(Sweep(Wave::Square, 0.12f, 900, 150, 0.5f), 0.001f, 0.03f, 0.4f, 0.08f)}});
    // The robot's gun: a bright falling zap with a little vibrato.
    {
        SfxVoice zap = Envelope(Sweep(Wave::Saw, 0.3f, 1800, 300, 0.8f), 0.002f, 0.05f, 0.6f, 0.15f);
        zap.vibratoHz = 30;
        zap.vibratoDepth = 0.5f;
        sounds.push_back({"laser", 0.3f, 0.8f, {Filtered(zap, 6000)}});
    }
    // A punch: low thump and a dull slap.
    sounds.push_back(
        {"punch",
         0.3f,
         0.9f,
         {Envelope(Sweep(Wave::Sine, 0.25f, 160, 50), 0.002f, 0.06f, 0.4f, 0.15f),
          Filtered(Envelope(Tone(Wave::Noise, 0, 0.1f, 0, 0.6f), 0.001f, 0.03f, 0.2f, 0.06f), 1800)}});
    // An explosion: a long roar of low noise with a falling rumble under it.
    sounds.push_back(
        {"blast",
         1.4f,
         0.9f,
         {Filtered(Envelope(Tone(Wave::Noise, 0, 1.4f, 0), 0.005f, 0.3f, 0.5f, 1.0f), 900),
          Filtered(Envelope(Tone(Wave::Noise, 0, 0.3f, 0, 0.6f), 0.001f, 0.1f, 0.3f, 0.15f), 4000),
          Envelope(Sweep(Wave::Sine, 1.0f, 90, 30, 0.8f), 0.005f, 0.2f, 0.6f, 0.6f)}});
    // Lock-on: two short high beeps.
    sounds.push_back({"lock_on",
                      0.3f,
                      0.7f,
                      {Envelope(Tone(Wave::Square, 0, 0.08f, 1760, 0.6f), 0.002f, 0.02f, 0.8f, 0.02f),
                       Envelope(Tone(Wave::Square, 0.14f, 0.12f, 2093, 0.6f), 0.002f, 0.02f, 0.8f, 0.04f)}});
    // Transform: a rising whoosh of filtered noise over a climbing saw.
    sounds.push_back(
        {"transform",
         1.0f,
         0.8f,
         {Filtered(Envelope(Tone(Wave::Noise, 0, 1.0f, 0), 0.4f, 0.2f, 0.7f, 0.4f), 2500),
          Filtered(Envelope(Sweep(Wave::Saw, 1.0f, 110, 880, 0.4f), 0.3f, 0.2f, 0.7f, 0.3f), 3000)}});
    // Success: a rising major arpeggio; fail: a falling minor one.
    {
        SfxRecipe win{"success", 1.2f, 0.75f, {}}, lose{"fail", 1.2f, 0.75f, {}};
        const int up[] = {3, 7, 10, 15}, down[] = {3, 0, -4, -9};
        for (int i = 0; i < 4; ++i) {
            float at = static_cast<float>(i) * 0.15f, len = i == 3 ? 0.6f : 0.2f;
            win.voices.push_back(
                Envelope(Tone(Wave::Triangle, at, len, Note(up[i]), 0.7f), 0.005f, 0.05f, 0.7f, 0.1f));
            win.voices.push_back(
                Envelope(Tone(Wave::Sine, at, len, Note(up[i] + 12), 0.3f), 0.005f, 0.05f, 0.6f, 0.1f));
            lose.voices.push_back(Filtered(Envelope(Tone(Wave::Square, static_cast<float>(i) * 0.2f,
                                                         i == 3 ? 0.6f : 0.25f, Note(down[i] - 12), 0.5f),
                                                    0.005f, 0.05f, 0.7f, 0.15f),
                                           2000));
        }
        sounds.push_back(win);
        sounds.push_back(lose);
    }
    // Countdown tick: a short click.
    sounds.push_back(
        {"tick",
         0.06f,
         0.7f,
         {Envelope(Tone(Wave::Sine, 0, 0.05f, 1500), 0.001f, 0.01f, 0.3f, 0.03f),
          Filtered(Envelope(Tone(Wave::Noise, 0, 0.01f, 0, 0.4f), 0.0005f, 0.003f, 0.3f, 0.005f), 8000)}});
    // Engine hum: smooth partials (sines and a triangle, no filter) with whole cycles in two seconds
    // and no fades, so the end runs straight into the start when it loops.
    {
        SfxRecipe hum{"engine", 2.f, 0.6f, {}};
        const std::pair<Wave, float> partials[] = {
            {Wave::Sine, 55}, {Wave::Triangle, 110}, {Wave::Sine, 165}, {Wave::Sine, 220}};
        const float gains[] = {1.f, 0.35f, 0.3f, 0.15f};
        for (size_t i = 0; i < 4; ++i) {
            SfxVoice v = Tone(partials[i].first, 0, 2.f, partials[i].second, gains[i]);
            v.attack = v.release = 0;
            v.decay = 0;
            v.sustain = 1;
            hum.voices.push_back(v);
        }
        sounds.push_back(hum);
    }
    sounds.push_back(Music());
    return sounds;
}

std::vector<std::filesystem::path> GameSoundFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const SfxRecipe& r : GameSounds()) files.push_back(dir / (r.name + ".wav"));
    return files;
}

std::vector<std::filesystem::path> WriteGameSounds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::vector<std::filesystem::path> written;
    for (const SfxRecipe& r : GameSounds()) {
        std::filesystem::path path = dir / (r.name + ".wav");
        std::vector<uint8_t> bytes = EncodeWav(Render(r, kSampleRate), kSampleRate, 1);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + path.string());
        written.push_back(path);
    }
    return written;
}

}  // namespace ib::sfx
