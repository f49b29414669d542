#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>

namespace engine {

class Mixer;

/// The sound output, on SDL2_mixer, with every sound summed by the Mixer (its
/// master gain and limiter). Absent (current() is nullptr) when headless or
/// when no device could be opened; then every source is silent.
class AudioDevice {
public:
    static AudioDevice* current();
    /// Opens the default device (or returns the open one); on failure warns once
    /// per run and returns nullptr (the game goes on silent).
    static AudioDevice* open();
    static void close();

    /// Plays a clip on a free voice, rising from silence over fadeInSeconds;
    /// returns a ticket for this play, or -1. A ticket stays valid after its
    /// voice is reused: it then reads as stopped.
    int play(const AudioClipRef& clip, bool loop, float volume, float fadeInSeconds = 0.0f);
    /// Stops that play; a finished or unknown ticket does nothing.
    void stop(int ticket);
    /// Fades that play out over the given time and ends it.
    void fadeOut(int ticket, float seconds);
    bool isPlaying(int ticket) const;

    /// Sample frames mixed so far (seen through the mixer's post-mix hook).
    long long framesMixed() const;
    /// The largest magnitude of any output sample so far, 1.0 being full scale.
    float peakMixed() const;

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

private:
    AudioDevice() = default;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace engine
