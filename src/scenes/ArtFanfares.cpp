#include "scenes/ArtParts.h"
#include "scenes/SoundStage.h"

#include <array>
#include <initializer_list>

namespace huedrop::art::make {

namespace {
using namespace kit;

// Every fanfare is in C, as the star's ding (E6) is: they sound together.
void chord(SoundStage& stage, Voice voice, double at, double seconds, std::initializer_list<int> notes, float gain) {
    // Spread from left to right, low to high, like a section on a stage.
    const float count = float(notes.size());
    float k = 0;
    for (int note : notes) {
        const float pan = count > 1 ? -0.5f + k / (count - 1.0f) : 0.0f;
        playNote(stage, voice, at, seconds, midiHz(note), spot(gain, pan, 0.3f));
        k += 1;
    }
}

engine::AudioClipRef finish(SoundStage& stage, const char* name) {
    echo(stage, 0.18, 0.3f, 0.35f, false);
    return stereoClipOf(name, stage.rate, stage.left, stage.right, 0.08f, 0.5f);
}

// One star: a quick pickup to a held third over the tonic.
engine::AudioClipRef oneStar() {
    SoundStage stage(effectRate, 1.6);
    playNote(stage, Voice::Brass, 0.0, 0.1, midiHz(67), spot(0.3f, -0.1f, 0.3f));
    playNote(stage, Voice::Brass, 0.12, 0.1, midiHz(72), spot(0.3f, 0.0f, 0.3f));
    playNote(stage, Voice::Brass, 0.24, 0.7, midiHz(76), spot(0.3f, 0.1f, 0.3f));
    chord(stage, Voice::Pad, 0.24, 0.8, {48, 55, 64}, 0.12f);
    timpani(stage, 0.24, midiHz(36), 0.35f);
    return finish(stage, "one star");
}

// Two stars: up the triad to the fifth, a full chord under it and a roll.
engine::AudioClipRef twoStars() {
    SoundStage stage(effectRate, 2.2);
    const std::array<int, 3> pickup{67, 72, 76};
    for (std::size_t k = 0; k < pickup.size(); ++k)
        playNote(stage, Voice::Brass, 0.11 * double(k), 0.09, midiHz(pickup[k]), spot(0.28f, -0.2f + 0.1f * float(k), 0.3f));
    playNote(stage, Voice::Brass, 0.33, 1.0, midiHz(79), spot(0.3f, 0.15f, 0.3f));
    chord(stage, Voice::Brass, 0.33, 1.0, {60, 64, 67}, 0.16f);
    chord(stage, Voice::Pad, 0.33, 1.1, {48, 55, 60, 64}, 0.1f);
    for (int k = 0; k < 4; ++k) timpani(stage, 0.05 * k, midiHz(43), 0.12f + 0.04f * float(k));
    timpani(stage, 0.33, midiHz(36), 0.4f);
    return finish(stage, "two stars");
}

// Three stars: a run up to a cadence, IV - V - I, with a roll and a cymbal on the last chord.
engine::AudioClipRef threeStars() {
    SoundStage stage(effectRate, 3.2);
    const std::array<int, 4> run{67, 72, 76, 79};
    for (std::size_t k = 0; k < run.size(); ++k)
        playNote(stage, Voice::Brass, 0.09 * double(k), 0.08, midiHz(run[k]), spot(0.26f, -0.3f + 0.15f * float(k), 0.3f));
    chord(stage, Voice::Brass, 0.4, 0.25, {65, 69, 72}, 0.15f);
    playNote(stage, Voice::Brass, 0.4, 0.25, midiHz(81), spot(0.28f, 0.1f, 0.3f));
    chord(stage, Voice::Brass, 0.7, 0.25, {67, 71, 74}, 0.15f);
    playNote(stage, Voice::Brass, 0.7, 0.25, midiHz(83), spot(0.28f, 0.1f, 0.3f));
    chord(stage, Voice::Brass, 1.0, 1.3, {64, 67, 72}, 0.17f);
    playNote(stage, Voice::Brass, 1.0, 1.3, midiHz(84), spot(0.3f, 0.1f, 0.3f));
    chord(stage, Voice::Pad, 1.0, 1.4, {48, 55, 60, 64, 67}, 0.09f);
    timpani(stage, 0.4, midiHz(41), 0.3f);
    timpani(stage, 0.7, midiHz(43), 0.3f);
    for (int k = 0; k < 5; ++k) timpani(stage, 0.82 + 0.035 * k, midiHz(43), 0.1f + 0.04f * float(k));
    timpani(stage, 1.0, midiHz(36), 0.45f);
    swell(stage, 0.6, 0.4, 0.05f);
    return finish(stage, "three stars");
}

// A new best: not a horn call but a sparkle, a run of bells across the field
// from left to right up the pentatonic scale to a wide ninth chord that rings.
engine::AudioClipRef newBest() {
    SoundStage stage(effectRate, 3.0);
    const std::array<int, 9> run{72, 74, 76, 79, 81, 84, 86, 88, 91};
    for (std::size_t k = 0; k < run.size(); ++k)
        playNote(stage, Voice::Bell, 0.065 * double(k), 0.1, midiHz(run[k]), spot(0.2f, -0.8f + 0.2f * float(k), 0.4f));
    const double at = 0.065 * double(run.size()) + 0.05;
    chord(stage, Voice::Bell, at, 1.5, {72, 76, 79, 83, 86}, 0.13f);
    chord(stage, Voice::Brass, at, 1.2, {60, 67, 76}, 0.12f);
    chord(stage, Voice::Pad, at, 1.6, {48, 55, 64, 71, 74}, 0.08f);
    timpani(stage, at, midiHz(36), 0.35f);
    swell(stage, 0.0, at, 0.06f);
    return finish(stage, "new best");
}
}  // namespace

engine::AudioClipRef fanfare(int stars, bool best) {
    if (best) return newBest();
    if (stars >= 3) return threeStars();
    if (stars == 2) return twoStars();
    return oneStar();
}

}  // namespace huedrop::art::make
