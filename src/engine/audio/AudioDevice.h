#pragma once

#include "engine/audio/AudioClip.h"

#include <map>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// The sound output, on SDL2_mixer. Absent (current() is nullptr) when headless
/// or when no device could be opened; then every source is silent.
class AudioDevice {
public:
    static AudioDevice* current();
    /// Opens the default device (or returns the open one); on failure warns once
    /// per run and returns nullptr (the game goes on silent).
    static AudioDevice* open();
    static void close();

    /// Plays a clip on a free channel; returns a ticket for this play, or -1.
    /// A ticket stays valid after its channel is reused: it then reads as stopped.
    int play(const AudioClip& clip, bool loop, float volume);
    /// Stops that play; a finished or unknown ticket does nothing.
    void stop(int ticket);
    bool isPlaying(int ticket) const;

    /// Sample frames mixed so far (seen through the mixer's post-mix hook).
    long long framesMixed() const;

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

private:
    AudioDevice() = default;
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int channelOf(int ticket) const;

    struct Cached {
        const std::int16_t* data;
        std::size_t samples;
        Mix_Chunk* chunk;
    };
    std::map<const AudioClip*, Cached> chunks_;
    std::vector<int> tickets_;  // per channel, the ticket of its latest play
    int nextTicket_ = 0;
    int channels_ = 0;
};

}  // namespace engine
