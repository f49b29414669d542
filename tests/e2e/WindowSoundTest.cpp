// What the real game sends to the sound card, captured by SDL's disk driver
// under Xvfb: the menu, a level played by the built-in player and its results,
// each measured as a listener would (peak, clipping, stereo width, loudness).
#include "support/engine/Loudness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace huedrop::test {
namespace {

namespace fs = std::filesystem;

constexpr int rate = 44100;  // what the game asks of the device, 16-bit stereo

TEST(WindowSound, MenuPlayAndResultsAreCleanStereoAndAsLoudAsEachOther) {
    const char* bin = std::getenv("HUEDROP_BIN");
    if (!bin || !fs::exists(bin)) GTEST_SKIP() << "HUEDROP_BIN does not name the game";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    char pattern[] = "/tmp/huedrop-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;

    // The menu for a while, then Level 1, which the built-in player plays to its
    // end in a few seconds; the run goes on into the results. A replay never sees the guide.
    { std::ofstream(dir / "script.txt") << "10 click Canvas/Scroll-Snap/Theme 1/Level 1\n"; }
    const std::string command = "cd '" + dir.string() +
                                "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=capture.raw timeout 120 xvfb-run -a "
                                "-s '-screen 0 1080x1920x24' '" + bin +
                                "' --prefs prefs.txt --events events.jsonl --script script.txt --bot --seed 7 --seconds 26"
                                " > out.txt 2> err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << dir / "err.txt";

    // Where each scene began, by the game's own clock.
    std::map<std::string, double> began;
    std::ifstream log(dir / "events.jsonl");
    for (std::string line; std::getline(log, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded() && e.value("event", "") == "scene") began.emplace(e.value("name", ""), e.value("time", 0.0));
    }
    ASSERT_TRUE(began.count("Game") && began.count("GameOver")) << "the play did not reach its results; see " << dir;

    std::ifstream raw(dir / "capture.raw", std::ios::binary);
    std::vector<std::int16_t> all;
    for (std::int16_t sample; raw.read(reinterpret_cast<char*>(&sample), 2);) all.push_back(sample);
    const double captured = double(all.size() / 2) / rate;
    const double resultsFrom = began["GameOver"] + 0.3;
    ASSERT_GT(captured, resultsFrom + 4.0) << "the capture ends before the results had sounded; see " << dir;

    struct Segment {
        const char* name;
        double from, to;
    };
    // Inside each scene, past the music's fade-in and short of the next change.
    const Segment segments[] = {
        {"menu", 2.0, began["Game"] - 0.5},
        {"play", began["Game"] + 1.5, began["GameOver"] - 0.3},
        {"results", resultsFrom, captured},
    };
    double quietest = 0, loudest = -200;
    for (const Segment& s : segments) {
        SCOPED_TRACE(s.name);
        ASSERT_GT(s.to - s.from, 1.0) << "too short to measure";
        const auto first = all.begin() + std::ptrdiff_t(s.from * rate) * 2, last = all.begin() + std::ptrdiff_t(s.to * rate) * 2;
        const auto measured = test_support::Loudness::of(std::vector<std::int16_t>(first, last), rate);
        std::printf("%-8s %5.1f s  peak %6.2f dBFS  RMS %6.2f dBFS  L-R %6.2f dBFS  %6.2f LUFS\n", s.name, s.to - s.from,
                    measured.peakDb, measured.rmsDb, measured.sideDb, measured.lufs);
        EXPECT_LT(measured.peakDb, -1.0);
        EXPECT_EQ(measured.clipped, 0);
        EXPECT_GT(measured.lufs, -30.0) << "next to silent";
        EXPECT_GT(measured.sideDb, measured.rmsDb - 20.0) << "next to mono";
        if (quietest == 0 || measured.lufs < quietest) quietest = measured.lufs;
        loudest = std::max(loudest, measured.lufs);
    }
    EXPECT_LE(loudest - quietest, 6.0);
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace huedrop::test
