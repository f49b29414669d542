#pragma once

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <vector>

/// The pieces the synthesised sounds are made of.
namespace huedrop::art::kit {

inline constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
inline constexpr int effectRate = 44100;
inline constexpr int musicRate = 22050;

inline float midiHz(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

/// Noise that is the same every run.
struct Noise {
    std::uint32_t state = 0x1234567u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state & 0xffff) / 32768.0f - 1.0f;
    }
};

/// A clip of the signal scaled so that its loudest sample is `gain` of full
/// scale: every sound sets its own level, and the mixer's headroom is planned on them.
inline engine::AudioClipRef clipOf(const char* name, int rate, const std::vector<float>& signal, float gain) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    float peak = 1e-6f;
    for (float v : signal) peak = std::max(peak, std::abs(v));
    const float scale = gain / peak;
    clip->samples.reserve(signal.size());
    for (float v : signal) clip->samples.push_back(std::int16_t(std::lround(std::clamp(v * scale, -1.0f, 1.0f) * 32767.0f)));
    return clip;
}

/// A stereo clip of the two signals, scaled to an RMS level (of both sides
/// together) unless that would take its loudest sample past `peak`: music is
/// matched by how loud it sounds, its drums' transients kept below the limiter.
inline engine::AudioClipRef stereoClipOf(const char* name, int rate, const std::vector<float>& left, const std::vector<float>& right,
                                         float rms, float peak) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->channels = 2;
    const std::size_t n = std::min(left.size(), right.size());
    double energy = 0;
    float loudest = 1e-6f;
    for (std::size_t i = 0; i < n; ++i) {
        energy += double(left[i]) * left[i] + double(right[i]) * right[i];
        loudest = std::max({loudest, std::abs(left[i]), std::abs(right[i])});
    }
    const float measured = float(std::sqrt(energy / double(std::max<std::size_t>(1, 2 * n))));
    const float scale = std::min(rms / std::max(measured, 1e-6f), peak / loudest);
    clip->samples.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        clip->samples[2 * i] = std::int16_t(std::lround(std::clamp(left[i] * scale, -1.0f, 1.0f) * 32767.0f));
        clip->samples[2 * i + 1] = std::int16_t(std::lround(std::clamp(right[i] * scale, -1.0f, 1.0f) * 32767.0f));
    }
    return clip;
}

/// One cycle of a waveform read at any frequency: the long music is made of
/// millions of oscillator samples, which a table lookup makes cheap.
class Wavetable {
public:
    static constexpr int size = 2048;
    /// The sum of harmonics 1, 2, 3, ... with these amplitudes.
    explicit Wavetable(std::initializer_list<float> harmonics) : table_(size + 1) {
        for (int i = 0; i <= size; ++i) {
            float v = 0;
            int k = 1;
            for (float a : harmonics) v += a * std::sin(twoPi * float(k++) * float(i) / float(size));
            table_[std::size_t(i)] = v;
        }
    }
    /// The value at a phase counted in cycles (any real number).
    float at(double cycles) const {
        // A floor without the library call: this runs millions of times a track.
        auto whole = static_cast<long long>(cycles);
        if (double(whole) > cycles) --whole;
        const double wrapped = cycles - double(whole);
        const double x = wrapped * size;
        const std::size_t i = std::min<std::size_t>(std::size_t(x), size - 1);
        const float frac = float(x - double(i));
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    std::vector<float> table_;
};

/// A pure sine read from a table.
inline const Wavetable& sine() {
    static const Wavetable& table = *new Wavetable{1.0f};  // never destroyed: a worker may still be making a sound at exit
    return table;
}

/// A bell-like note added into a buffer: a soft attack, an exponential decay and a few partials.
inline void bell(std::vector<float>& out, float startSeconds, float hz, float gain, float decay, int rate = effectRate) {
    const std::size_t start = std::size_t(startSeconds * float(rate));
    for (std::size_t i = start; i < out.size(); ++i) {
        const float t = float(i - start) / float(rate);
        const float env = std::min(1.0f, t / 0.004f) * std::exp(-t * decay);
        if (env < 1e-4f && t > 0.05f) break;
        out[i] += gain * env *
                  (std::sin(twoPi * hz * t) + 0.35f * std::sin(twoPi * 2.0f * hz * t) + 0.1f * std::sin(twoPi * 3.02f * hz * t));
    }
}

}  // namespace huedrop::art::kit
