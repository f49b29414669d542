// What a player hears on the menu, in play and on the results, rendered offline
// through the one mixer as the scenes play it: never clipped, in stereo, with
// drums that reach the treble, and all about as loud as each other.
#include "engine/audio/Mixer.h"
#include "play/ColumnPan.h"
#include "scenes/Art.h"
#include "support/engine/Loudness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {

constexpr int rate = 44100;

struct Cue {
    double at;
    art::Sound sound;
    float volume, pan;
};

// Mixes `seconds` of output with the music looping from the start and the cues
// started at their times, in the mixer's own buffer size.
std::vector<std::int16_t> render(const std::optional<art::Sound>& music, std::vector<Cue> cues, double seconds) {
    engine::Mixer mixer(rate);
    if (music) {
        EXPECT_GE(mixer.play(art::sound(*music), true, art::musicVolume), 0);
    }
    std::vector<std::int16_t> out(std::size_t(seconds * rate) * 2);
    constexpr int buffer = 1024;
    std::size_t next = 0;
    for (std::size_t frame = 0; frame < out.size() / 2; frame += buffer) {
        while (next < cues.size() && cues[next].at * rate <= double(frame)) {
            mixer.play(art::sound(cues[next].sound), false, cues[next].volume, 0.0f, cues[next].pan);
            ++next;
        }
        const int frames = int(std::min<std::size_t>(buffer, out.size() / 2 - frame));
        mixer.mix(out.data() + 2 * frame, frames);
    }
    return out;
}

// A brisk three-column play: a landing somewhere every half second, a break every two.
std::vector<Cue> playCues(double seconds) {
    std::vector<Cue> cues;
    for (int k = 0; k * 0.5 < seconds; ++k) {
        const int column = (k * 2) % 3;
        cues.push_back({k * 0.5, art::Sound::Land, 1.0f, columnPan(column, 3)});
        if (k % 4 == 3) cues.push_back({k * 0.5 + 0.01, art::Sound::Break, 1.0f, columnPan(column, 3)});
    }
    return cues;
}

// The card: its fanfare, then each lit star's ding, as the results card times them.
std::vector<Cue> resultsCues(art::Sound fanfare, int stars) {
    std::vector<Cue> cues{{0.25, fanfare, art::fanfareVolume, 0.0f}};
    for (int k = 0; k < stars; ++k) cues.push_back({0.6 + 0.35 * k, art::Sound::Star, 1.0f, 0.0f});
    std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
    return cues;
}

struct Segment {
    std::string name;
    std::vector<std::int16_t> samples;
    test_support::Loudness measured;
};

// Set HUEDROP_SOUND_DUMP to a folder to listen to (or measure again) what was measured.
void dump(const Segment& segment) {
    const char* folder = std::getenv("HUEDROP_SOUND_DUMP");
    if (!folder || !*folder) return;
    std::ofstream file(std::string(folder) + "/" + segment.name + ".wav", std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = std::uint32_t(segment.samples.size() * 2);
    file.write("RIFF", 4);
    u32(36 + bytes);
    file.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
    file.write("data", 4);
    u32(bytes);
    file.write(reinterpret_cast<const char*>(segment.samples.data()), std::streamsize(bytes));
}

class SoundLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& all = segments();
        all.push_back({"menu", render(art::Sound::MenuMusic, {}, 40.0), {}});
        for (int theme = 0; theme < 4; ++theme)
            all.push_back({"play " + std::to_string(theme + 1), render(art::musicOf(theme), playCues(40.0), 40.0), {}});
        for (int stars = 1; stars <= 3; ++stars)
            all.push_back({"results " + std::to_string(stars) + " stars",
                           render(std::nullopt, resultsCues(art::fanfareOf(stars, false), stars), 6.0), {}});
        all.push_back({"results new best", render(std::nullopt, resultsCues(art::fanfareOf(3, true), 3), 6.0), {}});
        for (Segment& s : all) {
            s.measured = test_support::Loudness::of(s.samples, rate);
            dump(s);
            std::printf("%-18s peak %6.2f dBFS  RMS %6.2f dBFS  L-R %6.2f dBFS  %6.2f LUFS  clipped %ld\n", s.name.c_str(),
                        s.measured.peakDb, s.measured.rmsDb, s.measured.sideDb, s.measured.lufs, s.measured.clipped);
        }
    }
    static std::vector<Segment>& segments() {
        static std::vector<Segment> all;
        return all;
    }
};

TEST_F(SoundLevels, NoSegmentReachesMinusOneDecibelNorClipsAndEachIsStereo) {
    for (const Segment& s : segments()) {
        SCOPED_TRACE(s.name);
        EXPECT_LT(s.measured.peakDb, -1.0);
        EXPECT_EQ(s.measured.clipped, 0);
        EXPECT_GT(s.measured.lufs, -30.0) << "barely heard";
        // Left minus right within 20 dB of the whole: the field is wide, not a mono mix with a trace of pan.
        EXPECT_GT(s.measured.sideDb, s.measured.rmsDb - 20.0) << "next to mono";
    }
}

TEST_F(SoundLevels, MenuPlayAndResultsAreWithinSixDecibelsOfEachOther) {
    double quietest = 0, loudest = -200;
    std::string quiet, loud;
    for (const Segment& s : segments()) {
        if (s.measured.lufs < quietest || quiet.empty()) quietest = s.measured.lufs, quiet = s.name;
        if (s.measured.lufs > loudest) loudest = s.measured.lufs, loud = s.name;
    }
    EXPECT_LE(loudest - quietest, 6.0) << loud << " at " << loudest << " LUFS, " << quiet << " at " << quietest;
}

// The loop's end runs into its start without a jump bigger than the music makes anywhere else.
TEST(SoundLevelsLoop, EveryTrackLoopsWithoutAClick) {
    for (art::Sound track : {art::Sound::MenuMusic, art::Sound::Music, art::Sound::Music2, art::Sound::Music3, art::Sound::Music4}) {
        const engine::AudioClipRef clip = art::sound(track);
        SCOPED_TRACE(clip->name);
        ASSERT_EQ(clip->channels, 2);
        const auto& s = clip->samples;
        const std::size_t frames = clip->frames();
        for (int c = 0; c < 2; ++c) {
            // The largest step from a sample to the next in the clip's own body, and across the seam.
            std::vector<int> steps;
            for (std::size_t i = 1; i < frames; ++i) steps.push_back(std::abs(int(s[2 * i + c]) - int(s[2 * (i - 1) + c])));
            std::sort(steps.begin(), steps.end());
            const int typical = steps[steps.size() * 99 / 100];
            const int seam = std::abs(int(s[std::size_t(c)]) - int(s[2 * (frames - 1) + c]));
            EXPECT_LE(seam, typical) << "channel " << c << ": a step of " << seam << " where 99% of steps are within " << typical;
        }
    }
}

// Percussion reaches far above the tones: a share of the energy above 5 kHz
// (within 35 dB of the whole) that plain tones under 2.5 kHz come nowhere near.
TEST(SoundLevelsSpectrum, EveryTrackHasDrumsInTheTreble) {
    for (art::Sound track : {art::Sound::MenuMusic, art::Sound::Music, art::Sound::Music2, art::Sound::Music3, art::Sound::Music4}) {
        const engine::AudioClipRef clip = art::sound(track);
        SCOPED_TRACE(clip->name);
        // A fourth-order high-pass at 5 kHz (two Butterworth sections) over the left channel.
        const double w = std::tan(3.14159265358979 * 5000.0 / clip->sampleRate);
        const double q = 0.7071, a0 = 1 + w / q + w * w;
        const double b0 = 1 / a0, b1 = -2 / a0, b2 = 1 / a0, a1 = 2 * (w * w - 1) / a0, a2 = (1 - w / q + w * w) / a0;
        double z[2][2] = {{0, 0}, {0, 0}}, high = 0, all = 0;
        for (std::size_t i = 0; i < clip->frames(); ++i) {
            double x = clip->samples[2 * i] / 32768.0;
            all += x * x;
            for (auto& st : z) {
                const double y = b0 * x + st[0];
                st[0] = b1 * x - a1 * y + st[1];
                st[1] = b2 * x - a2 * y;
                x = y;
            }
            high += x * x;
        }
        EXPECT_GT(10 * std::log10(high / all), -35.0) << "energy above 5 kHz is " << 10 * std::log10(high / all) << " dB of the whole";
    }
}

}  // namespace
}  // namespace huedrop::test
