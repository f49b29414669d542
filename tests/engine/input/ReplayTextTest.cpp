// The replay file: what is written reads back as it was, frames without input
// cost a count, and anything damaged or hostile is refused naming its line.
#include "engine/input/Input.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/input/ReplayText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Kind = InputOp::Kind;

// A replay that strains the format: full-range numbers, places off the pixel grid, each kind of
// input used here and a very long run. A run's ops belong to its first frame; the rest of its
// frames have no input.
Replay sample() {
    Replay r;
    r.build = "0.1";
    // The largest 64-bit value, which would not survive a trip through a double or a signed
    // integer.
    r.seed = 18446744073709551615ull;
    r.width = 540;
    r.height = 960;
    // The second key holds a blank and a percent sign, so it cannot be written bare into a line
    // split at blanks.
    r.records = {{"0003", 120}, {"odd key%", -5}};
    r.notes = {{"start", "level 0003"}, {"guide", "0"}};
    r.runs.push_back({1.0 / 60, 540, 960, 40, {}});
    r.runs.push_back({1.0 / 60, 540, 960, 3,
                      {{Kind::Press, 0, {78.0f, 381.2f}}, {Kind::Press, 1, {-10.5f, 1900.0f}}, {Kind::Move, 1, {0.1f, 3.0f}},
                       {Kind::Release, 0, {78.0f, 381.2f}}, {Kind::Press, 0, {78.0f, 381.2f}}, {Kind::Release, 1, {0.1f, 3.0f}},
                       {Kind::Release, 0, {79.0f, 381.2f}}, {Kind::CancelAll}, {Kind::Back}, {Kind::Navigate, 0, {}, 4},
                       {Kind::Submit}, {Kind::Key}, {Kind::LoseFocus}}});
    // A duration that is no simple fraction has to be written in seconds with enough digits to
    // come back exactly.
    r.runs.push_back({0.0171234567891, 1080, 1920, 500001, {{Kind::Press, 9, {1079.75f, 0.0f}}}});
    return r;
}

TEST(ReplayText, WhatIsWrittenReadsBackExactly) {
    const Replay r = sample();
    // The second argument is the name that errors put before the line number.
    const Replay back = ReplayText::parse(ReplayText::write(r), "r.replay");
    EXPECT_EQ(back.build, r.build);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.width, r.width);
    EXPECT_EQ(back.records, r.records);
    EXPECT_EQ(back.notes, r.notes);
    ASSERT_EQ(back.runs.size(), r.runs.size());
    for (std::size_t i = 0; i < r.runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.runs[i].seconds, r.runs[i].seconds);  // to the bit: the clock is their sum
        EXPECT_EQ(back.runs[i].width, r.runs[i].width);
        EXPECT_EQ(back.runs[i].height, r.runs[i].height);
        EXPECT_EQ(back.runs[i].frames, r.runs[i].frames);
        EXPECT_EQ(back.runs[i].ops, r.runs[i].ops);
    }
    // The frames of all runs together, with and without input.
    EXPECT_EQ(back.frameCount(), 40u + 3 + 500001);
    // Places off the pixel grid are written in full; a tap's release and a press again of the same place are a letter.
    EXPECT_NE(ReplayText::write(r).find("\n39D78,381.200012 D-10.5,1900,1 M0.100000001,3 r0 p r1 rca C"), std::string::npos)
        << ReplayText::write(r);
}

// Each case: frames as runs, and the frames' lines they are written as.
TEST(ReplayText, InputIsWrittenInFewLettersAndReadsBackTheSame) {
    // Four ticks make a frame of 1/60 s, written =4/240.
    const double tick = 1.0 / 240;
    // The first case traced: a place is an offset from the pointer's last one, at first 0,0.
    // Zigzag maps n to 2n, or to -2n-1 when negative, so 10 and 20 become 20 and 40. In base 26
    // the last digit is a small letter and those before it capitals, which shows where a number
    // ends: 20 is u, 40 = 1*26 + 14 is Bo. Hence puBo. The press's run has 10 frames, so 9 empty
    // ones are counted before the release: 9r.
    const struct {
        const char* name;
        // Each run's ops fall on its first frame, so a run of 10 frames with a press is that frame
        // and then a count of 9.
        std::vector<Replay::Run> runs;
        // In the two thumbs' case each pointer has its own last place. Pointer 1 lifts at 293,1798
        // and presses again at 295,1802, so the offset is 2,4, written ei, although pointer 2 was
        // used in between. It needs no number, having been up longest. The lift from 292,1800 to
        // 293,1798 is +1,-2, written cd.
        std::string lines;
    } cases[] = {
        {"a mouse click: whole pixels off the last place, zigzag in base 26, pointer 0 unnamed",
         {{4 * tick, 540, 960, 10, {{Kind::Press, 0, {10, 20}}}}, {4 * tick, 540, 960, 1, {{Kind::Release, 0, {10, 20}}}}},
         "=4/240 puBo\n9r\n"},
        {"two thumbs by turns: each named once, then the one up longest presses and the latest down lifts",
         {{4 * tick, 540, 960, 5, {{Kind::Press, 1, {292, 1800}}}},
          {4 * tick, 540, 960, 10, {{Kind::Release, 1, {293, 1798}}}},
          {4 * tick, 540, 960, 5, {{Kind::Press, 2, {877, 1800}}}},
          {4 * tick, 540, 960, 10, {{Kind::Release, 2, {876, 1799}}}},
          {4 * tick, 540, 960, 5, {{Kind::Press, 1, {295, 1802}}}},
          {4 * tick, 540, 960, 1, {{Kind::Release, 1, {295, 1802}}}},
          {4 * tick, 540, 960, 1, {{Kind::Press, 2, {870, 1790}}, {Kind::Press, 1, {300, 1800}}}}},
         "=4/240 pWmFIm1\n4rcd\n9pCPmFIm2\n4rbb\n9pei\n4r\nplr pkd\n"},
        {"durations: ticks of the last fraction, or seconds; a frame of a new duration without input is its own line",
         {{4 * tick, 540, 960, 3, {}}, {5 * tick, 540, 960, 1, {}}, {3 * tick, 540, 960, 1, {}}, {4 * tick, 540, 960, 2, {}},
          {0.0171234567891, 540, 960, 2, {{Kind::Back}}}, {0.002, 540, 960, 1, {}}, {3 * tick, 540, 960, 1, {}}},
         "=4/240\n2=5\n=3\n=4\n1=0.017123456789099999 B\n1=2/1000\n=3/240\n"},
        {"a new screen: the frames before it are counted on their own",
         {{4 * tick, 540, 960, 3, {{Kind::Key}}}, {4 * tick, 600, 800, 2, {{Kind::Press, 0, {-600, 1600}}}}},
         "=4/240 K\n+2\nsize 600 800\npBUdETc\n+1\n"},
        {"a lost focus lets go of every pointer: the first let go is up longest",
         {{4 * tick, 540, 960, 1, {{Kind::Press, 3, {1, 1}}, {Kind::Press, 4, {2, 2}}, {Kind::CancelAll}, {Kind::Press, 3, {1, 1}},
                                   {Kind::Move, 3, {1.25f, 1}}, {Kind::Navigate, 0, {}, 2}, {Kind::Submit}, {Kind::LoseFocus}}}},
         "=4/240 pcc3 pee4 C p M1.25,1 N2 E F\n"},
    };
    // In the durations' case =5 and =3 reuse the 240 of the last fraction. After 2/1000 the scale
    // is 1000, so three ticks of 240 must be written as 3/240 once more.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Replay r;
        r.build = "t";
        r.width = 540;
        r.height = 960;
        r.runs = c.runs;
        const std::string text = ReplayText::write(r);
        // Cuts out the part between the header and the closing line; 7 is the length of
        // "frames\n".
        const std::size_t from = text.find("frames\n") + 7, to = text.rfind("end\n");
        EXPECT_EQ(text.substr(from, to - from), c.lines);
        const Replay back = ReplayText::parse(text, "r");
        ASSERT_EQ(back.runs.size(), r.runs.size()) << text;
        for (std::size_t i = 0; i < r.runs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(back.runs[i].seconds, r.runs[i].seconds);
            EXPECT_EQ(back.runs[i].width, r.runs[i].width);
            EXPECT_EQ(back.runs[i].frames, r.runs[i].frames);
            EXPECT_EQ(back.runs[i].ops, r.runs[i].ops);
        }
        // Writing what was read gives the same text, so reading loses nothing that the choice of
        // short forms depends on.
        EXPECT_EQ(ReplayText::write(back), text);
    }
}

TEST(ReplayText, TheRecorderKeepsEachFrameAndFramesWithoutInputCostACount) {
    ReplayRecorder recorder;
    Replay start = sample();
    recorder.start(start);
    const std::vector<InputOp> none;
    const std::vector<InputOp> tap = {{Kind::Press, 0, {10, 20}}};
    const double frame = 1.0 / 60;
    // Frames 0, 600, 1200 and so on to 3000 get the press: six in 3600.
    for (int i = 0; i < 3600; ++i) recorder.frame(frame, 540, 960, i % 600 == 0 ? tap : none);
    recorder.frame(0.05, 540, 960, none);
    // Only the width differs from the frame before, which is enough to begin a new run.
    recorder.frame(0.05, 600, 960, none);
    recorder.noteAtEnd("score", "41");
    // The same key again replaces the value; only "42" is read back.
    recorder.noteAtEnd("score", "42");
    const std::string text = recorder.text();
    // The header, with its records and notes, is taken off so that the bound covers only what the
    // frames cost.
    const std::size_t headerBytes = ReplayText::header(start).size();
    // A minute of 60 frames a second with six presses: a few lines, not a line a frame.
    EXPECT_LT(text.size() - headerBytes, 200u) << text;
    const Replay back = ReplayText::parse(text, "r");
    // 3600 frames and the two after them. The runs that sample() put into the start are not
    // carried over.
    EXPECT_EQ(back.frameCount(), 3602u);
    EXPECT_EQ(back.notes.at("score"), "42");
    EXPECT_EQ(back.runs.back().width, 600);
    EXPECT_EQ(back.runs.back().seconds, 0.05);
    std::uint64_t presses = 0;
    for (const Replay::Run& run : back.runs) presses += run.ops.size();
    EXPECT_EQ(presses, 6u);
}

// fed() hands back the frame's input as ops, and applying them to a fresh Input must lead to the
// same events and state. The input includes a repeated press, moves that merge and an ignored
// release, so the rules of Input have to work alike on both sides.
TEST(ReplayText, ARecordedFrameAppliedAgainMakesTheSameInput) {
    Input played;
    played.beginFrame();
    played.press({5, 5}, 3);
    played.press({6, 6}, 3);  // a pointer already down only moves
    played.move({7, 7}, 3);
    played.move({8, 8}, 3);
    played.release({1, 1}, 8);  // not down: ignored
    played.pressNavigation(Input::Navigation::Left);
    played.cancelAll();
    Input again;
    // The ops are applied inside a frame, just as they were first fed.
    again.beginFrame();
    for (const InputOp& op : played.fed()) again.apply(op);
    ASSERT_EQ(again.pointerEvents().size(), played.pointerEvents().size());
    for (std::size_t i = 0; i < played.pointerEvents().size(); ++i) {
        EXPECT_EQ(again.pointerEvents()[i].action, played.pointerEvents()[i].action);
        EXPECT_EQ(again.pointerEvents()[i].at, played.pointerEvents()[i].at);
    }
    // Navigation is not a pointer event, so the loop above does not cover it.
    EXPECT_EQ(again.navigation(), Input::Navigation::Left);
    EXPECT_FALSE(again.pointerHeld());
}

TEST(ReplayText, DamagedOrHostileFilesAreRefusedNamingTheLine) {
    const std::string head = "huedrop-replay 2\nbuild 0.1\nseed 7\nscreen 540 960\nframes\n";
    const struct {
        // says is looked for within the message: the name given to parse, the line, then the
        // reason. Several cases sit just past a limit: 14401 ticks of 1/240 s are just over 60
        // seconds, where 14400 would be exactly 60. The count 18446744073709551615 is the largest
        // 64-bit number, so a sum that wrapped round would slip under the limit on frames. In
        // pZZZZza the offset has the five letters allowed but comes to millions of pixels.
        std::string text, says;
    } cases[] = {
        {"", "r:0: empty"},
        {"huedrop-replay 1\n", "r:1: format version 1, which this build cannot read (it reads 2)"},
        {"hello\n", "r:1: not a replay"},
        {"huedrop-replay 2\nbuild 0.1\nseed 7\nscreen 540 960\n", "r:4: ends before its frames"},
        {"huedrop-replay 2\nbuild 0.1\nseed -7\n", "r:3: the seed is \"-7\""},
        {"huedrop-replay 2\nbuild 0.1\nseed 7\nscreen 0 960\n", "r:4: a side of the screen of 0"},
        {"huedrop-replay 2\nbuild 0.1\nscreen 540 960\nframes\nend\n", "r:4: the header lacks its seed"},
        {head + "=0.0166\n+10", "r:7: the last line has no end"},
        {head + "=0.0166\n+10\n", "r:7: ends before \"end\""},
        {head + "=-0.5\n", "r:6: a frame's duration of -0.5"},
        {head + "=nan\n", "r:6: a frame's duration is \"nan\""}, {head + "=0.5e\n", "r:6: a frame's duration is \"0.5e\""},
        {head + "=1e300\n", "r:6: a frame's duration of 1e300"},
        {head + "+5\n", "r:6: a frame before any duration"},
        {head + "=0.01\n+1000000000\nend\n", "r:7: more than 20000000 frames"},
        {head + "=0.01\n+18446744073709551615\nend\n", "r:7: more than 20000000 frames"},
        {head + "=0.01\nD100000,20\nend\n", "r:7: \"D100000,20\" is far outside the screen"},
        {head + "=0.01\nD1,2,-3\nend\n", "r:7: a pointer is \"-3\""},
        {head + "=0.01\nD1,2,\nend\n", "r:7: a pointer is \"\""},
        {head + "=0.01\nD1\nend\n", "r:7: \"D1\": a pointer's input is X,Y"},
        {head + "=0.01\nN9\nend\n", "r:7: a focus move of 9"},
        {head + "=0.01\nX\nend\n", "r:7: \"X\" is no input"},
        {head + "=0.01\npa\nend\n", "r:7: \"pa\": an offset is two numbers"},
        {head + "=0.01\npAAAAAAa\nend\n", "r:7: \"pAAAAAAa\": an offset is two numbers of up to five letters"},
        {head + "=0.01\npaa,1\nend\n", "r:7: \"paa,1\": after the offset only a pointer's number"},
        {head + "=0.01\npZZZZza\nend\n", "r:7: \"pZZZZza\" is far outside the screen"},
        {head + "=0.01\nr9999999\nend\n", "r:7: pointer 9999999 (0 to 1000000)"},
        {head + "=0.01\np p\nend\n", "r:7: \"p\": which pointer? (none is up to press)"},
        {head + "=4\nend\n", "r:6: a frame's duration of 4 ticks before any TICKS/PER"},
        {head + "=4/240\n=14401\nend\n", "r:7: a frame's duration of 14401 ticks (more than 60 seconds)"},
        {head + "=4/240\n12\nend\n", "r:7: a count of frames with no frame after it"},
        {head + "=4/240\n0B\nend\n", "r:7: a count of no frames"},
        {head + "=4/240\nB =5\nend\n", "r:7: a frame's duration comes first on its line"},
        {head + "10B\nend\n", "r:6: a frame before any duration"},
        {head + "=0.01\nB  K\nend\n", "r:7: two blanks in a row"},
        {head + "=0.01\nB\x01\nend\n", "r:7: a control character"},
        {head + "end\nrecord a 1\n", "r:7: only notes may follow"},
        {"huedrop-replay 2\nrecord k 99999999999\n", "r:2: the record k is \"99999999999\""},
        {"huedrop-replay 2\nnote START x\n", "r:2: a note is"},
        {"huedrop-replay 2\nnote\n", "r:2: a note is"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ReplayText::parse(c.text, "r");
            // Reached only if parse did not throw. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "read without an error";
        } catch (const ReplayText::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // One byte more than the largest size accepted.
    EXPECT_THROW(ReplayText::parse(std::string(ReplayText::maxBytes + 1, 'x'), "r"), ReplayText::Error);
}

}  // namespace
}  // namespace engine
