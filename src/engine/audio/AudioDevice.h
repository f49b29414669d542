#pragma once

#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>

namespace engine {

class Mixer;

/// The sound output, on SDL's own audio device, with every sound summed by the
/// Mixer (its master gain and limiter). Absent (current() is nullptr) when headless or
/// when no device could be opened; then every source is silent.
class AudioDevice {
public:
    static AudioDevice* current();
    /// Opens the default device (or returns the open one); on failure warns once
    /// per run and returns nullptr (the game goes on silent).
    static AudioDevice* open();
    /// The same off the caller's path where the platform has threads: the device
    /// is current at once and takes plays, which are heard once the hardware is
    /// open; if that fails, the next current() warns and gives nullptr.
    static void openInBackground();
    static void close();
    /// For a process about to end: the game's sounds stop at once and nothing
    /// waits for the sound thread, which ends with the process.
    static void closeForExit();

    /// Plays a clip on a free voice, rising from silence over fadeInSeconds, placed
    /// by pan (-1 left to 1 right); returns a ticket for this play, or -1. A ticket
    /// stays valid after its voice is reused: it then reads as stopped.
    int play(const AudioClipRef& clip, bool loop, float volume, float fadeInSeconds = 0.0f, float pan = 0.0f);
    /// Stops that play; a finished or unknown ticket does nothing.
    void stop(int ticket);
    /// Fades that play out over the given time and ends it.
    void fadeOut(int ticket, float seconds);
    bool isPlaying(int ticket) const;

    /// Sample frames mixed so far (seen as each buffer goes to the hardware).
    long long framesMixed() const;
    /// The largest magnitude of any output sample so far, 1.0 being full scale.
    float peakMixed() const;

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

private:
    AudioDevice();
    /// Opens the hardware and feeds it from the mixer; false with a warning.
    bool start();
    static void fill(void* unused, unsigned char* stream, int bytes);

    std::unique_ptr<Mixer> mixer_;
    // The mixer's voices change under this lock, taken by the sound thread too.
    mutable std::mutex lock_;
    std::shared_future<bool> opening_;
    std::atomic<bool> failed_{false};
    bool started_ = false;
    std::uint32_t device_ = 0;  // SDL's audio device id
};

}  // namespace engine
