/*
 * Synthesises the landing, break and click effects sample by sample and sends every other Sound to
 * music, fanfare or cue. Each effect sums decaying sines, two of them with filtered noise, into a
 * float buffer at effectRate, which clipOf turns into a clip. Decay rates and buffer lengths
 * belong together: a slower decay needs a longer buffer, or the tail is cut off audibly.
 */
#include "scenes/ArtParts.h"
#include "scenes/SoundKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace huedrop::art::make {

namespace {
using namespace kit;

// A soft knock: a falling sine thump under a short burst of dull noise.
engine::AudioClipRef land() {
    const int n = int(0.16f * effectRate);
    std::vector<float> s(static_cast<std::size_t>(n));
    Noise noise;
    float phase = 0, low = 0;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / effectRate;
        const float hz = 90.0f + 150.0f * std::exp(-t * 40.0f);
        // The pitch glides from 240 Hz at t = 0 towards 90 Hz, so the phase is summed step by
        // step; sin(twoPi * hz * t) would bend the pitch wrongly while hz changes.
        phase += twoPi * hz / effectRate;
        // A one-pole low-pass: low moves 18% of the way to each new noise value, which dulls the
        // noise.
        low += (noise.next() - low) * 0.18f;
        const float attack = std::min(1.0f, t / 0.002f);
        s[std::size_t(i)] = attack * (std::sin(phase) * std::exp(-t * 26.0f) + 0.6f * low * std::exp(-t * 60.0f));
    }
    return clipOf("landing", effectRate, s, 0.45f);
}

// A sparkling pop: a rising three-note chime over a bright noise puff.
engine::AudioClipRef breaking() {
    const int n = int(0.55f * effectRate);
    std::vector<float> s(std::size_t(n), 0.0f);
    const std::array<int, 3> notes{84, 88, 91};  // C6 E6 G6
    for (std::size_t k = 0; k < notes.size(); ++k) {
        // Notes enter at 0, 0.055 and 0.11 s and ring to the buffer's end, so they overlap and
        // have to be added, not assigned.
        const int start = int(float(k) * 0.055f * effectRate);
        const float hz = midiHz(notes[k]);
        for (int i = start; i < n; ++i) {
            const float t = float(i - start) / effectRate;
            const float env = std::min(1.0f, t / 0.003f) * std::exp(-t * 9.0f);
            s[std::size_t(i)] += env * (std::sin(twoPi * hz * t) + 0.3f * std::sin(twoPi * 2.0f * hz * t) +
                                        0.12f * std::sin(twoPi * 3.01f * hz * t));
        }
    }
    Noise noise;
    float prev = 0;
    // The puff's 0.08 s must stay within the buffer's 0.55 s, as the loop is not bounded by n.
    for (int i = 0; i < int(0.08f * effectRate); ++i) {
        const float t = float(i) / effectRate;
        const float white = noise.next();
        s[std::size_t(i)] += 0.5f * (white - prev) * std::exp(-t * 50.0f);  // high-passed: airy, not rough
        prev = white;
    }
    return clipOf("break", effectRate, s, 0.5f);
}

engine::AudioClipRef click() {
    const int n = int(0.05f * effectRate);
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / effectRate;
        // No attack ramp is needed: both sines are zero at t = 0.
        s[std::size_t(i)] = std::exp(-t * 120.0f) * (std::sin(twoPi * 1320.0f * t) + 0.4f * std::sin(twoPi * 2640.0f * t));
    }
    return clipOf("click", effectRate, s, 0.4f);
}

}  // namespace

engine::AudioClipRef sound(Sound which) {
    switch (which) {
    case Sound::Land: return land();
    case Sound::Break: return breaking();
    case Sound::Click: return click();
    case Sound::Music: return music(0);
    case Sound::Music2: return music(1);
    case Sound::Music3: return music(2);
    case Sound::Music4: return music(3);
    case Sound::MenuMusic: return music(-1);
    case Sound::Win: return fanfare(1, false);
    case Sound::WinTwoStars: return fanfare(2, false);
    case Sound::WinThreeStars: return fanfare(3, false);
    case Sound::NewBest: return fanfare(0, true);
    // A Sound value without a case of its own lands here, so cue has to know it.
    default: return cue(which);
    }
}

}  // namespace huedrop::art::make
