/*
 * Replay text is packed into a link and must come back byte for byte, and a link that cannot be
 * unpacked must throw a ReplayLink::Error whose message tells the cause. Realistic text comes from
 * sampleReplay, while deflated and asLink build links with zlib directly, apart from
 * ReplayLink::encode, so that decode can be given a stream with junk behind it.
 */
#include "engine/input/ReplayText.h"
#include "engine/share/ReplayLink.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

using engine::ReplayLink;

std::string sampleReplay() {
    engine::Replay replay;
    replay.build = "0.1";
    replay.seed = 7;
    replay.width = 540;
    replay.height = 960;
    replay.records["0003"] = 120;
    replay.notes["start"] = "level 0003";
    // i % 5 * 80 groups as (i % 5) * 80, so x runs through 100, 180, 260, 340 and 420, inside the
    // 540 width. This repetition lets deflate shrink the text below the bound the round trip test
    // sets.
    for (int i = 0; i < 200; ++i) {
        engine::Replay::Run run;
        run.seconds = 4.0 / 240;
        run.width = 540;
        run.height = 960;
        run.frames = 30 + i % 7;
        run.ops.push_back(engine::InputOp{engine::InputOp::Kind::Press, 0, glm::vec2(100 + i % 5 * 80, 700)});
        replay.runs.push_back(run);
        engine::Replay::Run up = run;
        up.frames = 3;
        up.ops = {engine::InputOp{engine::InputOp::Kind::Release, 0, glm::vec2(100 + i % 5 * 80, 700)}};
        replay.runs.push_back(up);
    }
    return engine::ReplayText::write(replay);
}

// Raw deflate of any bytes, for links built by hand.
std::string deflated(const std::string& bytes) {
    z_stream z{};
    // Negative window bits ask zlib for raw deflate, with no header or checksum.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream, and a buffer of that size lets the single
    // Z_FINISH call below complete without a loop.
    std::vector<unsigned char> out(deflateBound(&z, bytes.size()));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return std::string(out.begin(), out.end());
}

// Bytes written as a link's characters, for links built by hand.
std::string asLink(const std::string& raw) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string link;
    unsigned bits = 0;
    int count = 0;
    for (unsigned char c : raw) {
        // Written bits are not cleared: the mask by 63 hides them until they shift off the top.
        // count is how many low bits still wait.
        bits = bits << 8 | c;
        count += 8;
        while (count >= 6) link += a[(bits >> (count -= 6)) & 63];
    }
    // The 2 or 4 bits left over are filled up with zeros on the right, with no padding sign: the
    // byte 255 gives '_' and then 3 << 4 = 48, 'w'.
    if (count > 0) link += a[(bits << (6 - count)) & 63];
    return link;
}

TEST(ReplayLinkTest, ARoundTripGivesTheReplayBackAndTheLinkIsUrlSafe) {
    const std::string text = sampleReplay();
    const std::string link = ReplayLink::encode(text);
    // Base64 spends four characters on three bytes, so the deflated bytes must come to less than
    // about a quarter of the text.
    EXPECT_LT(link.size(), text.size() / 3) << "the link is not packed";
    EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
    EXPECT_EQ(ReplayLink::decode(link), text);
    const engine::Replay back = engine::ReplayText::parse(ReplayLink::decode(link), "link");
    EXPECT_EQ(back.seed, 7u);
    EXPECT_EQ(back.frameCount(), engine::ReplayText::parse(text, "text").frameCount());
}

// Every length modulo 3, and bytes of every value: the base64 tail and the full alphabet.
TEST(ReplayLinkTest, AnyBytesRoundTrip) {
    std::mt19937 random(3);
    for (std::size_t size : {1u, 2u, 3u, 4u, 5u, 255u, 256u, 4097u}) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        EXPECT_EQ(ReplayLink::decode(ReplayLink::encode(bytes)), bytes) << size;
    }
}

TEST(ReplayLinkTest, BadLinksAreRefusedSayingWhy) {
    const std::string good = ReplayLink::encode(sampleReplay());
    std::string flipped = good;
    // The new character always differs and stays in the alphabet, so the damage has to be caught
    // by content, not by the character check.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const std::string bomb = ReplayLink::encode(std::string(ReplayLink::maxTextBytes + 1, 'x'));
    // Positions in the messages count from 1: the '+' at index 10 is reported as position 11. A
    // lone character after whole groups of four carries 6 bits, too few for a byte.
    const struct {
        const char* name;
        std::string link;
        const char* says;
    } cases[] = {
        {"empty", "", "no replay"},
        {"truncated", good.substr(0, good.size() / 2), "cut short"},
        {"one character too few for a byte", good.substr(0, good.size() - good.size() % 4) + "A", "cut short"},
        {"a character outside base64url", good.substr(0, 10) + "+" + good.substr(11), "position 11"},
        {"a space", " " + good.substr(1), "position 1"},
        {"too long", std::string(ReplayLink::maxLinkChars + 1, 'A'), "too long"},
        {"unpacks too large", bomb, "more than"},
        {"not deflate at all", "____________", "damaged"},
        {"bytes after the end", asLink(deflated("huedrop") + "junk"), "bytes follow"},
    };
    EXPECT_GT(bomb.size(), 0u);
    EXPECT_LE(bomb.size(), ReplayLink::maxLinkChars) << "the bomb must pass the length check to test the bound";
    for (const auto& c : cases) {
        try {
            ReplayLink::decode(c.link);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ReplayLink::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // The same helpers without the junk give a link that is accepted, so the last case above is
    // refused for the junk alone.
    EXPECT_EQ(ReplayLink::decode(asLink(deflated("huedrop"))), "huedrop") << "the hand-built links are not links";
    // A damaged middle either fails to unpack or unpacks to a replay the reader refuses; never a wrong replay taken as good.
    try {
        engine::ReplayText::parse(ReplayLink::decode(flipped), "link");
        ADD_FAILURE() << "a damaged link was taken as a replay";
    } catch (const std::runtime_error&) {
    }
}

}  // namespace
