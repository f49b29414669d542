#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

AudioSource::~AudioSource() { stop(); }

void AudioSource::play() {
    stop();
    playing_ = true;
    ++playCount_;
    if (AudioDevice* device = AudioDevice::current(); device && clip) channel_ = device->play(*clip, loop, volume);
}

void AudioSource::stop() {
    if (AudioDevice* device = AudioDevice::current(); device && channel_ >= 0) device->stop(channel_);
    channel_ = -1;
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    AudioDevice* device = AudioDevice::current();
    return !(device && channel_ >= 0) || device->isPlaying(channel_);
}

}  // namespace engine
