/*
 * Synthesises the landing, break and click effects and the music loop as float samples. Each maker
 * fills a buffer at effectRate, or musicRate for the music, and hands it to clipOf with that same
 * rate, since a different one would shift pitch and length. Layered notes are added into a buffer
 * that starts at zero. sound() is the way in and passes on to cue() whatever it does not make
 * itself.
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
        // The pitch falls from 240 Hz at the start towards 90 Hz; after 25 ms it is near 145.
        const float hz = 90.0f + 150.0f * std::exp(-t * 40.0f);
        // The phase is summed sample by sample because the pitch keeps changing; sin(twoPi * hz *
        // t) with a moving hz would not follow the intended curve.
        phase += twoPi * hz / effectRate;
        // A simple low-pass: low moves 18 % of the way to each new noise value, which takes off
        // the hiss.
        low += (noise.next() - low) * 0.18f;
        // A 2 ms ramp from zero keeps the start free of a click.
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
        // Notes enter at 0, 55 and 110 ms and ring on to the buffer's end. By then the last has
        // run 0.44 s and decayed to about 2 %, so the cut is hardly heard.
        const int start = int(float(k) * 0.055f * effectRate);
        const float hz = midiHz(notes[k]);
        for (int i = start; i < n; ++i) {
            const float t = float(i - start) / effectRate;
            const float env = std::min(1.0f, t / 0.003f) * std::exp(-t * 9.0f);
            // The 3.01 is slightly off the third harmonic, so that partial drifts against the
            // other two.
            s[std::size_t(i)] += env * (std::sin(twoPi * hz * t) + 0.3f * std::sin(twoPi * 2.0f * hz * t) +
                                        0.12f * std::sin(twoPi * 3.01f * hz * t));
        }
    }
    Noise noise;
    float prev = 0;
    // The puff's 0.08 s must stay shorter than the chime's 0.55 s, because the loop writes into
    // the same buffer without a bounds check.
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
        // Both sines start at zero, so no attack ramp is needed, and after 50 ms the decay is down
        // to about 0.25 %.
        s[std::size_t(i)] = std::exp(-t * 120.0f) * (std::sin(twoPi * 1320.0f * t) + 0.4f * std::sin(twoPi * 2640.0f * t));
    }
    return clipOf("click", effectRate, s, 0.4f);
}

// Adds one note into a looping buffer: the tail wraps round to the start, so the loop has no seam.
void addNote(std::vector<float>& out, double startSeconds, float seconds, float hz, float gain, float decay, bool soft) {
    // The buffer must not be empty, as n divides in the wrap below, and startSeconds must not be
    // negative, as it becomes an unsigned index.
    const std::size_t n = out.size();
    const std::size_t start = std::size_t(startSeconds * musicRate);
    const int length = int(seconds * musicRate);
    for (int i = 0; i < length; ++i) {
        const float t = float(i) / musicRate;
        const float attack = std::min(1.0f, t / (soft ? 0.08f : 0.004f));
        // The last 50 ms fade to zero, so a note that has not decayed by then does not stop with a
        // click.
        const float release = std::min(1.0f, float(length - i) / (0.05f * musicRate));
        const float env = attack * release * std::exp(-t * decay);
        const float x = twoPi * hz * t;
        const float tone = soft ? std::sin(x) + 0.25f * std::sin(2.0f * x) : std::sin(x) + 0.35f * std::sin(2.0f * x) + 0.1f * std::sin(3.0f * x);
        // A note on the last eighth of the last bar would run 0.4 beat past the end and carry on
        // over the loop's first samples.
        out[(start + std::size_t(i)) % n] += gain * env * tone;
    }
}

// A light, bouncy loop in C major: I - vi - IV - V twice, pad, bass and a plucked melody.
engine::AudioClipRef music() {
    constexpr double beat = 60.0 / 112.0;
    constexpr int bars = 8;
    // Exactly 32 beats long, about 17.1 s, so the repeat falls on the beat.
    std::vector<float> out(std::size_t(bars * 4 * beat * musicRate), 0.0f);
    const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    const std::array<int, 4> roots{48, 45, 41, 43};
    // Melody per bar: eight eighth notes, 0 a rest.
    const std::array<std::array<int, 8>, 8> melody{{
        {72, 0, 76, 79, 0, 76, 74, 72},
        {69, 0, 72, 76, 0, 74, 72, 0},
        {65, 69, 72, 0, 77, 76, 74, 0},
        {67, 71, 74, 0, 79, 0, 77, 74},
        {76, 0, 79, 84, 0, 79, 76, 74},
        {72, 0, 76, 0, 74, 72, 69, 0},
        {69, 72, 77, 0, 76, 74, 72, 0},
        {74, 0, 71, 0, 67, 0, 0, 0},
    }};
    for (int bar = 0; bar < bars; ++bar) {
        const std::size_t c = std::size_t(bar % 4);
        const double barStart = bar * 4 * beat;
        for (int note : chords[c]) addNote(out, barStart, float(4 * beat), midiHz(note), 0.08f, 0.35f, true);
        for (int b = 0; b < 4; ++b) {
            // The bass alternates between a note and its octave: with the 12 taken off below, bar
            // 0 plays 36, 48, 36, 48.
            const int note = roots[c] + ((b % 2) ? 12 : 0);
            addNote(out, barStart + b * beat, float(beat * 0.9), midiHz(note - 12), 0.22f, 3.0f, false);
        }
        for (int e = 0; e < 8; ++e) {
            const int note = melody[std::size_t(bar)][std::size_t(e)];
            // A note lasts 0.9 beat but the next slot comes after 0.5, so neighbours overlap and
            // add up.
            if (note) addNote(out, barStart + e * beat / 2, float(beat * 0.9), midiHz(note), 0.16f, 4.5f, false);
        }
    }
    return clipOf("music", musicRate, out, 0.5f);
}
}  // namespace

engine::AudioClipRef sound(Sound which) {
    switch (which) {
    case Sound::Land: return land();
    case Sound::Break: return breaking();
    case Sound::Click: return click();
    case Sound::Music: return music();
    // cue() has a default of its own, so a value that neither switch knows gives the star's ding.
    default: return cue(which);
    }
}

}  // namespace huedrop::art::make
