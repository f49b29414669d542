#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// The one mixing rule for every sound: the voices are summed in floating
/// point, scaled by the master gain and passed through a limiter whose ceiling
/// lies below -1 dBFS, so no number of sounds at once ever reaches full scale.
/// Not thread-safe: the device calls it under its audio lock.
class Mixer {
public:
    static constexpr int voiceCount = 24;
    static constexpr float masterGain = 0.8f;
    static constexpr float ceiling = 0.84f;  // -1.5 dBFS
    static constexpr int lookaheadFrames = 96;  // about 2 ms at 44.1 kHz

    explicit Mixer(int outputRate);

    /// Starts a clip on a free voice, rising from silence over fadeInSeconds and
    /// placed by pan (-1 left, 0 centre, 1 right: the far side is turned down, the
    /// near one kept); returns a ticket for this play, or -1 when every voice is busy.
    int play(AudioClipRef clip, bool loop, float volume, float fadeInSeconds = 0.0f, float pan = 0.0f);
    /// Stops that play at once; a finished or unknown ticket does nothing.
    void stop(int ticket);
    /// Lowers that play to silence over the given time, then ends it.
    void fadeOut(int ticket, float seconds);
    bool isPlaying(int ticket) const;

    /// Writes the next `frames` stereo frames of the mix.
    void mix(std::int16_t* stereo, int frames);
    /// The limiter's gain on the latest frame (1 when the mix needed no limiting).
    float limiterGain() const { return limiter_.gain(); }
    int outputRate() const { return rate_; }

private:
    struct Voice {
        AudioClipRef clip;
        double position = 0, step = 1;
        bool loop = false;
        float gain = 0, gainStep = 0, target = 0;
        float left = 1, right = 1;  // the pan's share of the gain on each side
        long rampFrames = 0;
        bool endAfterRamp = false;
        int ticket = -1;
    };
    Voice* voiceOf(int ticket);
    const Voice* voiceOf(int ticket) const;
    void ramp(Voice& v, float target, float seconds, bool endAfter);

    int rate_;
    std::array<Voice, voiceCount> voices_;
    int nextTicket_ = 0;
    Limiter limiter_;
    std::vector<float> scratch_;
};

}  // namespace engine
