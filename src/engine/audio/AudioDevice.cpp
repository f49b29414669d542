#include "engine/audio/AudioDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {

namespace {
constexpr int outputRate = 44100;

std::unique_ptr<AudioDevice>& instance() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
bool warned = false;
// Why the device did not open; written by whichever thread opened it.
std::mutex failureLock;
std::string failure;
void setOpenFailure(std::string why) {
    const std::lock_guard<std::mutex> lock(failureLock);
    failure = std::move(why);
}
std::string openFailure() {
    const std::lock_guard<std::mutex> lock(failureLock);
    return failure;
}
std::atomic<long long> mixedFrames{0};
std::atomic<int> mixedPeak{0};

// Sees the finished output, after every sound has been summed.
void countMixed(const Uint8* stream, int bytes) {
    mixedFrames += bytes / 4;
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    int peak = mixedPeak.load();
    for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    mixedPeak = peak;
}

// The device SDL's sound thread feeds from, or none. Not the callback's own
// pointer: SDL's thread may outlive the device (it is let go at exit without
// being joined), and then must find nothing to read. Changed only while that
// thread is stopped or under the device's lock, which it holds while it calls.
std::atomic<AudioDevice*> fed{nullptr};

}  // namespace

AudioDevice::AudioDevice() : mixer_(std::make_unique<Mixer>(outputRate)) {}

// Every sound goes through the one mixer, which sums in floating point and
// limits the sum before it becomes 16 bits. SDL's sound thread calls this
// holding the device's lock, under which the game also lets go of it.
void AudioDevice::fill(void*, unsigned char* stream, int bytes) {
    std::memset(stream, 0, std::size_t(bytes));  // silence, in signed 16 bits
    AudioDevice* self = fed.load();
    if (!self) return;
    {
        const std::lock_guard<std::mutex> lock(self->lock_);
        self->mixer_->mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
    }
    countMixed(stream, bytes);
}

AudioDevice* AudioDevice::current() {
    auto& device = instance();
    if (device && device->failed_.load()) {
        // Opened in the background and it did not work: silent from now on.
        device.reset();
        if (!warned) Log::warning(openFailure());
        warned = true;
    }
    return device.get();
}

bool AudioDevice::start() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        setOpenFailure(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    // Exactly 16-bit stereo at 44.1 kHz (SDL converts for the hardware), as the mixer writes.
    SDL_AudioSpec wanted{};
    wanted.freq = outputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = fill;
    wanted.userdata = nullptr;
    SDL_AudioSpec got{};
    fed = this;  // the device starts paused: its thread calls nothing yet
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        fed = nullptr;
        setOpenFailure(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

AudioDevice* AudioDevice::open() {
    if (AudioDevice* open = current()) {
        if (open->opening_.valid()) open->opening_.wait();
        return current();
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    if (!device->start()) {
        if (!warned) Log::warning(openFailure());
        warned = true;
        return nullptr;
    }
    device->started_ = true;
    instance() = std::move(device);
    return instance().get();
}

void AudioDevice::openInBackground() {
    if (current()) return;
    if (!Tasks::parallel()) {
        open();
        return;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    AudioDevice* self = device.get();
    device->opening_ = Tasks::start([self] {
        const bool ok = self->start();
        self->started_ = ok;
        self->failed_ = !ok;
        return ok;
    });
    instance() = std::move(device);
}

void AudioDevice::close() {
    if (!instance()) return;
    instance().reset();
}

void AudioDevice::closeForExit() {
    auto& device = instance();
    if (!device) return;
    if (device->opening_.valid()) device->opening_.wait();
    if (device->started_) {
        // Closing the device joins SDL's sound thread, which may be asleep for a
        // buffer's length: the process's end stops it anyway. Let go of under
        // the device's lock, it no longer sees the mixer, which goes now.
        SDL_LockAudioDevice(device->device_);
        fed = nullptr;
        SDL_UnlockAudioDevice(device->device_);
        device->started_ = false;
    }
    device.reset();
}

AudioDevice::~AudioDevice() {
    if (opening_.valid()) opening_.wait();
    if (!started_) return;
    SDL_CloseAudioDevice(device_);  // joins the sound thread
    fed = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::play(const AudioClipRef& clip, bool loop, float volume, float fadeInSeconds, float pan) {
    const std::lock_guard<std::mutex> lock(lock_);
    return mixer_->play(clip, loop, volume, fadeInSeconds, pan);
}

void AudioDevice::stop(int ticket) {
    const std::lock_guard<std::mutex> lock(lock_);
    mixer_->stop(ticket);
}

void AudioDevice::fadeOut(int ticket, float seconds) {
    const std::lock_guard<std::mutex> lock(lock_);
    mixer_->fadeOut(ticket, seconds);
}

bool AudioDevice::isPlaying(int ticket) const {
    const std::lock_guard<std::mutex> lock(lock_);
    return mixer_->isPlaying(ticket);
}

long long AudioDevice::framesMixed() const { return mixedFrames.load(); }

float AudioDevice::peakMixed() const { return float(mixedPeak.load()) / 32768.0f; }

}  // namespace engine
