#pragma once

#include "scenes/SoundKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstddef>
#include <cstdint>
#include <vector>

/// The instruments the music and the fanfares are played on, into a stereo
/// buffer whose end wraps round to its start: a looping track has no seam.
namespace huedrop::art::kit {

/// Two channels of float samples, written round the end back to the start.
struct SoundStage {
    int rate;
    std::vector<float> left, right;
    std::vector<float> echoSend;  // what goes to the echo (mono)

    SoundStage(int sampleRate, double seconds)
        : rate(sampleRate),
          left(std::size_t(seconds * sampleRate), 0.0f),
          right(left.size(), 0.0f),
          echoSend(left.size(), 0.0f) {}

    std::size_t frames() const { return left.size(); }
    std::size_t frameAt(double seconds) const { return std::size_t(std::max(0.0, seconds) * rate); }
};

/// How loud a voice is on each side: a constant-power law, so a voice moved
/// across the field keeps its loudness; the centre has both sides at `gain`.
struct Spot {
    float left, right, echo;
};
inline Spot spot(float gain, float pan, float echo = 0.0f) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    return {gain * std::sqrt(2.0f) * std::cos(angle), gain * std::sqrt(2.0f) * std::sin(angle), gain * echo};
}

/// The voices of the band; each adds one note or hit where it starts.
enum class Voice { Pad, Bass, EPiano, Mallet, Flute, Pluck, Bell, Brass };

/// Adds one note: `hz` held for `seconds` (its release rings on past that), on the given voice.
void playNote(SoundStage& stage, Voice voice, double startSeconds, double seconds, float hz, const Spot& where);
/// A soft kick drum.
void kick(SoundStage& stage, double startSeconds, float gain);
/// A snare (or, soft, a rim knock) a little off centre.
void snare(SoundStage& stage, double startSeconds, float gain, float pan);
/// A closed (short) or open (ringing) hi-hat, or a shaker when `shaker`.
void hat(SoundStage& stage, double startSeconds, float gain, float pan, bool open, bool shaker = false);
/// A timpani-like low hit at a pitch.
void timpani(SoundStage& stage, double startSeconds, float hz, float gain);
/// A cymbal swelling up to `peakSeconds` after its start and ringing away.
void swell(SoundStage& stage, double startSeconds, double peakSeconds, float gain);
/// A ping-pong echo of everything sent to it; for a loop it runs twice round,
/// so the echoes of the end ring on at the start.
void echo(SoundStage& stage, double delaySeconds, float feedback, float wet, bool loops);

}  // namespace huedrop::art::kit
