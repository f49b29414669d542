#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

namespace {
constexpr int channelCount = 24;
constexpr int ticketSpan = 1 << 8;  // tickets carry the channel in their low bits

std::unique_ptr<AudioDevice>& instance() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
bool warned = false;
std::atomic<long long> mixedFrames{0};
int outputChannels = 2;

void countMixed(void*, Uint8*, int bytes) {
    mixedFrames += bytes / (2 * std::max(1, outputChannels));
}

// A clip as a WAV file in memory, so the mixer converts it to the device's format.
std::vector<std::uint8_t> wavOf(const AudioClip& clip) {
    const std::uint32_t dataBytes = std::uint32_t(clip.samples.size() * 2);
    std::vector<std::uint8_t> out(44 + dataBytes);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        out[at] = std::uint8_t(v);
        out[at + 1] = std::uint8_t(v >> 8);
    };
    std::memcpy(out.data(), "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 1);  // mono
    put32(24, std::uint32_t(clip.sampleRate));
    put32(28, std::uint32_t(clip.sampleRate * 2));
    put16(32, 2);
    put16(34, 16);
    std::memcpy(out.data() + 36, "data", 4);
    put32(40, dataBytes);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) put16(44 + 2 * i, std::uint16_t(clip.samples[i]));
    return out;
}
}  // namespace

AudioDevice* AudioDevice::current() { return instance().get(); }

AudioDevice* AudioDevice::open() {
    if (instance()) return instance().get();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!warned) Log::warning(std::string("no sound: ") + SDL_GetError());
        warned = true;
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (!warned) Log::warning(std::string("no sound: ") + Mix_GetError());
        warned = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    outputChannels = channels;
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->channels_ = Mix_AllocateChannels(channelCount);
    device->tickets_.assign(std::size_t(device->channels_), -1);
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
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : chunks_) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioDevice::chunkFor(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    // The same clip unchanged; a clip made anew at a freed one's address has other samples.
    if (it != chunks_.end() && it->second.samples == clip.samples.size() && it->second.data == clip.samples.data())
        return it->second.chunk;
    if (it != chunks_.end()) {
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
    std::vector<std::uint8_t> wav = wavOf(clip);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) {
        Log::warning("sound \"" + clip.name + "\" cannot be played: " + Mix_GetError());
        return nullptr;
    }
    chunks_[&clip] = {clip.samples.data(), clip.samples.size(), chunk};
    return chunk;
}

int AudioDevice::play(const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= channels_) return -1;  // every channel busy: this one is not heard
    Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const int ticket = (++nextTicket_ % (1 << 22)) * ticketSpan + channel;
    tickets_[std::size_t(channel)] = ticket;
    return ticket;
}

int AudioDevice::channelOf(int ticket) const {
    if (ticket < 0) return -1;
    const int channel = ticket % ticketSpan;
    if (channel >= channels_ || tickets_[std::size_t(channel)] != ticket) return -1;
    return channel;
}

void AudioDevice::stop(int ticket) {
    const int channel = channelOf(ticket);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    tickets_[std::size_t(channel)] = -1;
}

bool AudioDevice::isPlaying(int ticket) const {
    const int channel = channelOf(ticket);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

long long AudioDevice::framesMixed() const { return mixedFrames.load(); }

}  // namespace engine
