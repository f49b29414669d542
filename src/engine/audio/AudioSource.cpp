/*
 * Starts, stops and fades one device play at a time, held by its ticket; the playing flag and
 * counts live apart from the device, so they work without one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {
std::function<bool()>& effectsGate() {
    static std::function<bool()> gate;
    return gate;
}
}  // namespace

void AudioSource::setEffectsGate(std::function<bool()> gate) { effectsGate() = std::move(gate); }

AudioSource::~AudioSource() { stop(); }

void AudioSource::play() {
    // Asked before stop(), so a refused effect leaves this source's earlier play sounding.
    if (kind == Kind::Effect && effectsGate() && !effectsGate()()) return;
    stop();
    playing_ = true;
    ++playCount_;
    if (silenced_) return;
    if (AudioDevice* device = AudioDevice::current(); device && clip) ticket_ = device->play(clip, loop, volume, fadeInSeconds, pan);
}

void AudioSource::stop() {
    if (AudioDevice* device = AudioDevice::current(); device && ticket_ >= 0) device->stop(ticket_);
    ticket_ = -1;
    playing_ = false;
}

void AudioSource::fadeOut(float seconds) {
    if (!playing_) return;
    ++fadeOutCount_;
    // The device ends the play itself once it is silent; this source lets go of it.
    if (AudioDevice* device = AudioDevice::current(); device && ticket_ >= 0) device->fadeOut(ticket_, seconds);
    ticket_ = -1;
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    AudioDevice* device = AudioDevice::current();
    // With no device or no ticket (silenced, no clip, every voice busy), a play reads as running
    // until stop() or fadeOut(), even one that does not loop.
    return !(device && ticket_ >= 0) || device->isPlaying(ticket_);
}

}  // namespace engine
