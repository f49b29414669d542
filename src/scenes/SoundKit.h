#pragma once

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
