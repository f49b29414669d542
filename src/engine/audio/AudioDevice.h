#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

/// The sound output. Absent (current() is nullptr) when headless or when no
/// device could be opened; then every source is silent.
class AudioDevice {
public:
    static AudioDevice* current();
    /// Opens the default device; on failure warns once and returns nullptr (the game goes on silent).
    static AudioDevice* open();
    static void close();

    /// Plays a clip on a free channel; returns the channel, or -1.
    int play(const AudioClip& clip, bool loop, float volume);
    void stop(int channel);
    bool isPlaying(int channel) const;
};

}  // namespace engine
