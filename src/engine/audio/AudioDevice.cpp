#include "engine/audio/AudioDevice.h"

namespace engine {

// Placeholder until the mixer back end lands: no device, everything silent.
AudioDevice* AudioDevice::current() { return nullptr; }
AudioDevice* AudioDevice::open() { return nullptr; }
void AudioDevice::close() {}
int AudioDevice::play(const AudioClip&, bool, float) { return -1; }
void AudioDevice::stop(int) {}
bool AudioDevice::isPlaying(int) const { return false; }

}  // namespace engine
