#include "scenes/ArtParts.h"
#include "scenes/SoundKit.h"

#include <array>
#include <cmath>
#include <vector>

namespace huedrop::art::make {

namespace {
using namespace kit;

std::vector<float> silence(float seconds) { return std::vector<float>(std::size_t(seconds * effectRate), 0.0f); }

// A soft two-note "careful": low, round and short, so it warns without alarming.
engine::AudioClipRef warning() {
    std::vector<float> s = silence(0.5f);
    const std::array<int, 2> notes{64, 59};  // E4 then B3
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const std::size_t start = std::size_t(float(k) * 0.16f * effectRate);
        const float hz = midiHz(notes[k]);
        for (std::size_t i = start; i < s.size(); ++i) {
            const float t = float(i - start) / effectRate;
            const float env = std::min(1.0f, t / 0.03f) * std::exp(-t * 7.0f);
            s[i] += env * (std::sin(twoPi * hz * t) + 0.2f * std::sin(twoPi * 2.0f * hz * t));
        }
    }
    return clipOf("warning", effectRate, s, 0.35f);
}

// The ding of a star landing on the results card.
engine::AudioClipRef star() {
    std::vector<float> s = silence(0.45f);
    bell(s, 0.0f, midiHz(88), 1.0f, 9.0f);   // E6
    bell(s, 0.03f, midiHz(95), 0.4f, 12.0f); // B6 shimmer
    return clipOf("star", effectRate, s, 0.45f);
}

// A gentle fall, soft-edged, more "try again" than "game over".
engine::AudioClipRef lose() {
    std::vector<float> s = silence(1.0f);
    const std::array<int, 3> notes{67, 63, 60};  // G4 Eb4 C4
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const std::size_t start = std::size_t(float(k) * 0.18f * effectRate);
        const float hz = midiHz(notes[k]);
        for (std::size_t i = start; i < s.size(); ++i) {
            const float t = float(i - start) / effectRate;
            const float env = std::min(1.0f, t / 0.02f) * std::exp(-t * (k == 2 ? 3.0f : 6.0f));
            s[i] += env * (std::sin(twoPi * hz * t) + 0.15f * std::sin(twoPi * 2.0f * hz * t));
        }
    }
    return clipOf("lose", effectRate, s, 0.45f);
}

// A light tick as the carousel settles on a world.
engine::AudioClipRef page() {
    std::vector<float> s = silence(0.07f);
    Noise noise;
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / effectRate;
        low += (noise.next() - low) * 0.3f;
        s[i] = std::exp(-t * 70.0f) * (0.6f * std::sin(twoPi * 880.0f * t) + 0.5f * low);
    }
    return clipOf("page", effectRate, s, 0.3f);
}

// A dull double knock: the door is shut.
engine::AudioClipRef locked() {
    std::vector<float> s = silence(0.22f);
    for (float at : {0.0f, 0.09f}) {
        const std::size_t start = std::size_t(at * effectRate);
        float phase = 0;
        for (std::size_t i = start; i < s.size(); ++i) {
            const float t = float(i - start) / effectRate;
            phase += twoPi * (180.0f + 120.0f * std::exp(-t * 60.0f)) / effectRate;
            s[i] += std::min(1.0f, t / 0.002f) * std::exp(-t * 45.0f) * std::sin(phase);
        }
    }
    return clipOf("locked", effectRate, s, 0.4f);
}
}  // namespace

engine::AudioClipRef cue(Sound which) {
    switch (which) {
    case Sound::Warning: return warning();
    case Sound::Star: return star();
    case Sound::Lose: return lose();
    case Sound::Page: return page();
    case Sound::Locked: return locked();
    default: return star();
    }
}

}  // namespace huedrop::art::make
