#include "scenes/SoundStage.h"

#include <algorithm>
#include <cmath>

namespace huedrop::art::kit {

namespace {
// Soft harmonics falling away quickly: round, never buzzy.
const Wavetable& padTable() {
    static const Wavetable& table = *new Wavetable{1.0f, 0.45f, 0.22f, 0.12f, 0.06f, 0.03f};  // never destroyed: a worker may still be making a sound at exit
    return table;
}
const Wavetable& bassTable() {
    static const Wavetable& table = *new Wavetable{1.0f, 0.4f, 0.12f, 0.05f};  // never destroyed: a worker may still be making a sound at exit
    return table;
}
const Wavetable& fluteTable() {
    static const Wavetable& table = *new Wavetable{1.0f, 0.16f, 0.06f};  // never destroyed: a worker may still be making a sound at exit
    return table;
}
// A saw's harmonics, a little rounded: the bright part of a pluck or a horn, faded out quickly.
const Wavetable& brightTable() {
    static const Wavetable& table = *new Wavetable{1.0f, 0.5f, 0.33f, 0.24f, 0.18f, 0.13f, 0.09f, 0.06f};  // never destroyed: a worker may still be making a sound at exit
    return table;
}

// `frame` is within the stage or at most one length past its end (a note rings on round the loop).
void put(SoundStage& stage, std::size_t frame, float value, const Spot& where) {
    const std::size_t i = frame < stage.frames() ? frame : frame - stage.frames();
    stage.left[i] += value * where.left;
    stage.right[i] += value * where.right;
    stage.echoSend[i] += value * where.echo;
}

struct Shape {
    double attack, decay, release;  // seconds; decay a time constant (0: held)
};

Shape shapeOf(Voice voice) {
    switch (voice) {
    case Voice::Pad: return {0.35, 0.0, 0.5};
    case Voice::Bass: return {0.006, 1.2, 0.06};
    case Voice::EPiano: return {0.004, 0.9, 0.12};
    case Voice::Mallet: return {0.002, 0.35, 0.08};
    case Voice::Flute: return {0.07, 2.5, 0.12};
    case Voice::Pluck: return {0.002, 0.45, 0.08};
    case Voice::Bell: return {0.002, 0.8, 0.3};
    case Voice::Brass: return {0.03, 2.0, 0.1};
    }
    return {0.01, 0.5, 0.1};
}

// The rates (per second) of the two fading parts a voice's tone may have, so
// that a note keeps them as running products instead of an exponential a sample.
struct Fades {
    double first, second;
};
Fades fadesOf(Voice voice) {
    switch (voice) {
    case Voice::EPiano: return {7.0, 0.0};
    case Voice::Mallet: return {28.0, 0.0};
    case Voice::Pluck: return {9.0, 0.0};
    case Voice::Bell: return {5.0, 9.0};
    case Voice::Brass: return {3.0, 0.0};
    default: return {0.0, 0.0};
    }
}

// fade1 and fade2 are exp(-first t) and exp(-second t) of the voice's Fades.
float toneOf(Voice voice, double cycles, double t, float hz, float fade1, float fade2) {
    const Wavetable& s = sine();
    switch (voice) {
    case Voice::Pad: return padTable().at(cycles);
    case Voice::Bass: return bassTable().at(cycles);
    case Voice::EPiano: {
        // Two-operator FM: a bright tine at the strike mellowing into a sine.
        const float index = 0.25f + 1.1f * fade1;
        return s.at(cycles + double(index) * s.at(cycles) / double(twoPi)) + 0.15f * s.at(2.0 * cycles);
    }
    case Voice::Mallet: return s.at(cycles) + 0.35f * fade1 * s.at(3.98 * cycles);
    case Voice::Flute: {
        // Vibrato comes in after the onset, as a player's does.
        const double depth = 0.0035 * std::min(1.0, std::max(0.0, t - 0.15) / 0.3);
        return fluteTable().at(cycles + depth * double(hz) / (double(twoPi) * 5.0) * (1.0 - double(s.at(5.0 * t + 0.25))));
    }
    case Voice::Pluck: return fade1 * brightTable().at(cycles) * 0.7f + (1.0f - fade1) * s.at(cycles);
    case Voice::Bell: return s.at(cycles) + 0.45f * fade1 * s.at(2.76 * cycles) + 0.2f * fade2 * s.at(5.4 * cycles);
    case Voice::Brass: {
        // The horn brightens as the breath arrives, then settles.
        const float open = float(std::min(1.0, t / 0.08)) * (0.65f + 0.35f * fade1);
        return open * brightTable().at(cycles) + (1.0f - open) * 0.6f * s.at(cycles);
    }
    }
    return s.at(cycles);
}
}  // namespace

void playNote(SoundStage& stage, Voice voice, double startSeconds, double seconds, float hz, const Spot& where) {
    const Shape shape = shapeOf(voice);
    const std::size_t start = stage.frameAt(startSeconds) % stage.frames();
    const double held = std::max(seconds, shape.attack);
    const std::size_t length = std::min(stage.frames(), std::size_t((held + shape.release) * stage.rate));
    const double step = double(hz) / stage.rate;
    // The pad's two sides are tuned a few cents apart: a chorus, wide in the field.
    const bool wide = voice == Voice::Pad;
    const double spread = wide ? 0.0025 : 0.0;
    const Fades fades = fadesOf(voice);
    const Wavetable& pad = padTable();
    const double decayStep = shape.decay > 0 ? std::exp(-1.0 / (shape.decay * stage.rate)) : 1.0;
    const double step1 = std::exp(-fades.first / stage.rate), step2 = std::exp(-fades.second / stage.rate);
    double decay = 1.0, fade1 = 1.0, fade2 = 1.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / stage.rate;
        double env = std::min(1.0, t / shape.attack) * decay;
        decay *= decayStep;
        if (t > held) env *= std::max(0.0, 1.0 - (t - held) / shape.release);
        if (env < 1e-4 && t > shape.attack) break;
        const double cycles = step * double(i);
        if (wide) {
            const float l = pad.at(cycles * (1.0 - spread)), r = pad.at(cycles * (1.0 + spread));
            const std::size_t k = start + i < stage.frames() ? start + i : start + i - stage.frames();
            stage.left[k] += float(env) * l * where.left;
            stage.right[k] += float(env) * r * where.right;
            stage.echoSend[k] += float(env) * 0.5f * (l + r) * where.echo;
        } else {
            put(stage, start + i, float(env) * toneOf(voice, cycles, t, hz, float(fade1), float(fade2)), where);
        }
        fade1 *= step1;
        fade2 *= step2;
    }
}

void kick(SoundStage& stage, double startSeconds, float gain) {
    const std::size_t start = stage.frameAt(startSeconds) % stage.frames();
    const std::size_t length = std::min(stage.frames(), std::size_t(0.4 * stage.rate));
    double phase = 0;
    const Spot centre = spot(gain, 0.0f);
    // Running products in place of an exponential a sample: the pitch's fall and the level's.
    const double pitchStep = std::exp(-28.0 / stage.rate), levelStep = std::exp(-8.0 / stage.rate);
    double pitch = 1.0, level = 1.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / stage.rate;
        phase += (48.0 + 85.0 * pitch) / stage.rate;
        const double env = std::min(1.0, t / 0.002) * level;
        put(stage, start + i, float(env) * sine().at(phase), centre);
        pitch *= pitchStep;
        level *= levelStep;
    }
}

void snare(SoundStage& stage, double startSeconds, float gain, float pan) {
    const std::size_t start = stage.frameAt(startSeconds) % stage.frames();
    const std::size_t length = std::min(stage.frames(), std::size_t(0.22 * stage.rate));
    Noise noise;
    float low = 0, lower = 0;
    const Spot where = spot(gain, pan, 0.15f);
    const double bodyStep = std::exp(-30.0 / stage.rate), levelStep = std::exp(-20.0 / stage.rate);
    double bodyLevel = 1.0, level = 1.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / stage.rate;
        const float white = noise.next();
        low += (white - low) * 0.55f;
        lower += (white - lower) * 0.08f;
        const float band = low - lower;  // the rattle of the wires, neither hiss nor thud
        const float body = 0.6f * sine().at(185.0 * t) * float(bodyLevel);
        const float env = float(std::min(1.0, t / 0.001) * level);
        put(stage, start + i, env * (band + body), where);
        bodyLevel *= bodyStep;
        level *= levelStep;
    }
}

void hat(SoundStage& stage, double startSeconds, float gain, float pan, bool open, bool shaker) {
    const std::size_t start = stage.frameAt(startSeconds) % stage.frames();
    const double decay = shaker ? 28.0 : (open ? 9.0 : 55.0);
    const std::size_t length = std::min(stage.frames(), std::size_t(std::min(0.5, 6.0 / decay) * stage.rate));
    Noise noise;
    noise.state = shaker ? 0x9e3779b9u : 0x2545f491u;
    float low = 0, prev = 0;
    const Spot where = spot(gain, pan);
    const double levelStep = std::exp(-decay / stage.rate);
    double level = 1.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / stage.rate;
        const float white = noise.next();
        low += (white - low) * 0.35f;
        const float high = (white - low) - 0.5f * prev;  // only the top of the noise: a tick, not a hiss
        prev = white - low;
        const double attack = shaker ? std::min(1.0, t / 0.012) : std::min(1.0, t / 0.0005);
        put(stage, start + i, float(attack * level) * high, where);
        level *= levelStep;
    }
}

void timpani(SoundStage& stage, double startSeconds, float hz, float gain) {
    const std::size_t start = stage.frameAt(startSeconds) % stage.frames();
    const std::size_t length = std::min(stage.frames(), std::size_t(1.2 * stage.rate));
    const Spot centre = spot(gain, 0.0f, 0.1f);
    double phase = 0;
    Noise noise;
    float low = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / stage.rate;
        phase += double(hz) * (1.0 + 0.08 * std::exp(-t * 20.0)) / stage.rate;
        low += (noise.next() - low) * 0.1f;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t * 3.2);
        const float tone = sine().at(phase) + 0.3f * sine().at(1.5 * phase) + 0.6f * low * float(std::exp(-t * 25.0));
        put(stage, start + i, float(env) * tone, centre);
    }
}

void swell(SoundStage& stage, double startSeconds, double peakSeconds, float gain) {
    const std::size_t start = stage.frameAt(startSeconds) % stage.frames();
    const std::size_t length = std::min(stage.frames(), std::size_t((peakSeconds + 1.5) * stage.rate));
    Noise leftNoise, rightNoise;
    rightNoise.state = 0x68e31da4u;  // each side its own noise: the shimmer fills the field
    float lowL = 0, lowR = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / stage.rate;
        const double env = t < peakSeconds ? std::pow(t / peakSeconds, 2.0) : std::exp(-(t - peakSeconds) * 3.0);
        const float l = leftNoise.next(), r = rightNoise.next();
        lowL += (l - lowL) * 0.3f;
        lowR += (r - lowR) * 0.3f;
        const std::size_t k = (start + i) % stage.frames();
        stage.left[k] += gain * float(env) * (l - lowL);
        stage.right[k] += gain * float(env) * (r - lowR);
    }
}

void echo(SoundStage& stage, double delaySeconds, float feedback, float wet, bool loops) {
    const std::size_t n = stage.frames();
    const std::size_t delay = std::max<std::size_t>(1, std::size_t(delaySeconds * stage.rate));
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    std::size_t at = 0;
    float dampL = 0, dampR = 0;
    const int passes = loops ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const float outL = lineL[at], outR = lineR[at];
            // Each repeat a little darker, as echoes off a wall are.
            dampL += (outL - dampL) * 0.45f;
            dampR += (outR - dampR) * 0.45f;
            lineL[at] = stage.echoSend[i] + dampR * feedback;
            lineR[at] = dampL * feedback;
            if (++at == delay) at = 0;
            if (pass == passes - 1) {
                stage.left[i] += wet * outL;
                stage.right[i] += wet * outR;
            }
        }
    }
}

}  // namespace huedrop::art::kit
