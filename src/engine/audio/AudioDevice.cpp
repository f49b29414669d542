#include "engine/audio/AudioDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace engine {

namespace {
constexpr int outputRate = 44100;

std::unique_ptr<AudioDevice>& instance() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
bool warned = false;
std::atomic<long long> mixedFrames{0};
std::atomic<int> mixedPeak{0};

// Sees the finished output, after every sound has been summed.
void countMixed(void*, Uint8* stream, int bytes) {
    mixedFrames += bytes / 4;
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    int peak = mixedPeak.load();
    for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    mixedPeak = peak;
}

// Every sound goes through the one mixer, in place of SDL_mixer's channels:
// they would add clips in 16 bits and clip the sum before any limiter saw it.
void fillFromMixer(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

// The audio callback runs on SDL's own thread; voices change under its lock.
struct AudioLock {
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};
}  // namespace

AudioDevice* AudioDevice::current() { return instance().get(); }

AudioDevice* AudioDevice::open() {
    if (instance()) return instance().get();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!warned) Log::warning(std::string("no sound: ") + SDL_GetError());
        warned = true;
        return nullptr;
    }
    // Exactly 16-bit stereo at 44.1 kHz (SDL converts for the hardware), as the mixer writes.
    if (Mix_OpenAudioDevice(outputRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        if (!warned) Log::warning(std::string("no sound: ") + Mix_GetError());
        warned = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->mixer_ = std::make_unique<Mixer>(outputRate);
    Mix_HookMusic(fillFromMixer, device->mixer_.get());
    Mix_SetPostMix(countMixed, nullptr);
    instance() = std::move(device);
    return instance().get();
}

void AudioDevice::close() {
    if (!instance()) return;
    instance().reset();
}

AudioDevice::~AudioDevice() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::play(const AudioClipRef& clip, bool loop, float volume, float fadeInSeconds) {
    AudioLock lock;
    return mixer_->play(clip, loop, volume, fadeInSeconds);
}

void AudioDevice::stop(int ticket) {
    AudioLock lock;
    mixer_->stop(ticket);
}

void AudioDevice::fadeOut(int ticket, float seconds) {
    AudioLock lock;
    mixer_->fadeOut(ticket, seconds);
}

bool AudioDevice::isPlaying(int ticket) const {
    AudioLock lock;
    return mixer_->isPlaying(ticket);
}

long long AudioDevice::framesMixed() const { return mixedFrames.load(); }

float AudioDevice::peakMixed() const { return float(mixedPeak.load()) / 32768.0f; }

}  // namespace engine
