#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int ticketSpan = 1 << 8;  // tickets carry the voice in their low bits
constexpr float releaseSeconds = 0.08f;

// std::lround, halves away from zero, without the library call a sample: a
// float's bits and the half fit a double exactly, so the sum truncates right.
// The limiter keeps every sample far inside the 16-bit range.
std::int16_t nearest(float x) {
    const double d = double(x);
    return std::int16_t(d >= 0.0 ? d + 0.5 : d - 0.5);
}
}  // namespace

Mixer::Mixer(int outputRate)
    : rate_(std::max(outputRate, 1)), limiter_(ceiling, lookaheadFrames, releaseSeconds, rate_) {}

// Ticket 773 (3 * 256 + 5) names voice 5, but is honoured just while that voice still carries 773;
// once the voice is freed or reused the old ticket finds nothing.
Mixer::Voice* Mixer::voiceOf(int ticket) {
    if (ticket < 0) return nullptr;
    const int index = ticket % ticketSpan;
    if (index >= voiceCount || voices_[std::size_t(index)].ticket != ticket) return nullptr;
    return &voices_[std::size_t(index)];
}

const Mixer::Voice* Mixer::voiceOf(int ticket) const { return const_cast<Mixer*>(this)->voiceOf(ticket); }

// Spreads a linear gain change over whole frames: at 48000 Hz, 0 to 0.5 over half a second takes
// 24000 frames. It starts from the current gain, so a fade-out during a fade-in makes no jump.
void Mixer::ramp(Voice& v, float target, float seconds, bool endAfter) {
    v.target = target;
    v.endAfterRamp = endAfter;
    v.rampFrames = long(std::max(0.0f, seconds) * float(rate_));
    if (v.rampFrames == 0) {
        v.gain = target;
        v.gainStep = 0;
    } else {
        v.gainStep = (target - v.gain) / float(v.rampFrames);
    }
}

int Mixer::play(AudioClipRef clip, bool loop, float volume, float fadeInSeconds, float pan) {
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0 || (clip->channels != 1 && clip->channels != 2)) return -1;
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ticket < 0; });
    if (free == voices_.end()) return -1;  // every voice busy: this one is not heard
    Voice& v = *free;
    v = Voice{};
    v.step = double(clip->sampleRate) / double(rate_);
    v.clip = std::move(clip);
    v.loop = loop;
    // A balance rather than a constant-power law: a centred sound keeps its level exactly.
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    v.left = p > 0 ? 1.0f - p : 1.0f;
    v.right = p < 0 ? 1.0f + p : 1.0f;
    ramp(v, std::clamp(volume, 0.0f, 1.0f), fadeInSeconds, false);
    nextTicket_ = (nextTicket_ + 1) % (1 << 22);
    v.ticket = nextTicket_ * ticketSpan + int(free - voices_.begin());
    return v.ticket;
}

void Mixer::stop(int ticket) {
    if (Voice* v = voiceOf(ticket)) *v = Voice{};
}

void Mixer::fadeOut(int ticket, float seconds) {
    if (Voice* v = voiceOf(ticket)) ramp(*v, 0.0f, seconds, true);
}

bool Mixer::isPlaying(int ticket) const { return voiceOf(ticket) != nullptr; }

void Mixer::mix(std::int16_t* stereo, int frames) {
    scratch_.assign(std::size_t(std::max(frames, 0)) * 2, 0.0f);
    for (Voice& v : voices_) {
        if (v.ticket < 0) continue;
        const std::vector<std::int16_t>& s = v.clip->samples;
        const bool stereo = v.clip->channels == 2;
        const std::size_t count = v.clip->frames();
        const double length = double(count);
        constexpr float unit = 1.0f / 32768.0f;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            const std::size_t i = std::size_t(v.position);
            const float frac = float(v.position - double(i));
            const std::size_t j = i + 1 < count ? i + 1 : (v.loop ? 0 : i);
            float l, r;
            if (stereo) {
                l = float(s[2 * i]) + (float(s[2 * j]) - float(s[2 * i])) * frac;
                r = float(s[2 * i + 1]) + (float(s[2 * j + 1]) - float(s[2 * i + 1])) * frac;
            } else {
                l = r = float(s[i]) + (float(s[j]) - float(s[i])) * frac;
            }
            // In this order a centred mono play gives exactly the samples it always has.
            scratch_[2 * std::size_t(f)] += l * unit * v.gain * masterGain * v.left;
            scratch_[2 * std::size_t(f) + 1] += r * unit * v.gain * masterGain * v.right;
            v.position += v.step;
            if (v.rampFrames > 0) {
                v.gain += v.gainStep;
                if (--v.rampFrames == 0) v.gain = v.target;
            } else if (v.endAfterRamp) {
                break;
            }
        }
        const bool ended = (v.position >= length && !v.loop) || (v.endAfterRamp && v.rampFrames == 0);
        if (ended) v = Voice{};
    }
    limiter_.process(scratch_.data(), frames);
    for (std::size_t k = 0; k < scratch_.size(); ++k) stereo[k] = nearest(scratch_[k] * 32767.0f);
}

}  // namespace engine
