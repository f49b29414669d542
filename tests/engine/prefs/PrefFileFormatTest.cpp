/*
 * Tests the text format that stores named whole numbers: a header line, key=value lines, and an
 * end line holding a line count and a checksum. One set of tests writes a record map and parses it
 * back; the others hand the parser text that was built by hand, cut, flipped or random. The parser
 * reports faults in its result next to the entries it could still read, so the cases check both
 * halves: what was noticed, and which records survived. The shared record map supplies awkward
 * keys and extreme values to the round-trip, cut, flip and random tests.
 */
#include "engine/prefs/PrefFileFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using engine::PrefFileFormat;

namespace {

// A file with the right header and end line around the given lines, so that a
// case shows the fault of one line alone.
std::string fileWith(const std::vector<std::string>& lines) {
    // The checksum covers the header and the record lines with their newlines but not the end
    // line, so it has to be taken before the end line is appended.
    std::string body = std::string(PrefFileFormat::header) + "\n";
    for (const auto& line : lines) body += line + "\n";
    char end[48];
    std::snprintf(end, sizeof end, "end %zu %08x\n", lines.size(), static_cast<unsigned>(PrefFileFormat::crc32(body)));
    return body + end;
}

// Holds both ends of the int range and keys containing the bytes the format itself uses ('=', '%'
// and a newline), which break the line structure if written unescaped.
const std::map<std::string, int> gameRecords = {
    {"theme", 2},  {"music", 0},    {"0000", 14},  {"0003", 7},          {"0010", 1200},
    {"0110", 93},  {"0205", 21},    {"0310", 0},   {"min", INT_MIN},     {"max", INT_MAX},
    {"a=b", -1},   {"50%", 50},     {"line\nbreak", 3},
};

// Every record parse returns must be one that was written, with the value written.
void expectSubsetOf(const std::map<std::string, int>& loaded, const std::map<std::string, int>& written) {
    // Checks one direction only: records may be missing from loaded, as after a cut, but none may
    // be new or changed.
    for (const auto& [key, value] : loaded) {
        auto it = written.find(key);
        ASSERT_NE(it, written.end()) << "invented key " << key;
        EXPECT_EQ(it->second, value) << "key " << key;
    }
}

}  // namespace

TEST(PrefFileFormat, WrittenTextReadsBackWholeAndIsPlainText) {
    const std::string text = PrefFileFormat::write(gameRecords);
    const auto parsed = PrefFileFormat::parse(text);
    // The streamed reason is evaluated only when the check fails, so front() is not called on an
    // empty damage list.
    EXPECT_FALSE(parsed.damaged()) << parsed.damage.front().reason;
    EXPECT_EQ(parsed.entries, gameRecords);
    // rfind with position 0 can match only at the start, which makes this a prefix test. The
    // searches below begin with a newline so that they match whole lines, not the tail of a longer
    // key.
    EXPECT_EQ(text.rfind("huedrop-prefs 1\n", 0), 0u);
    EXPECT_NE(text.find("\ntheme=2\n"), std::string::npos);
    EXPECT_NE(text.find("\nmin=-2147483648\n"), std::string::npos);
    EXPECT_NE(text.find("\na%3Db=-1\n"), std::string::npos);
    EXPECT_NE(text.find("\nline%0Abreak=3\n"), std::string::npos);
}

TEST(PrefFileFormat, KeysAreSpelledOneWayOnly) {
    struct Case { std::string key; std::optional<std::string> spelled; };
    // The length limit applies to the escaped form: 256 plain bytes pass and 257 do not, while 86
    // equals signs take three bytes each and fail at 258.
    const std::vector<Case> cases = {
        {"theme", "theme"},          {"0003", "0003"},          {"with space", "with space"},
        {"a=b", "a%3Db"},            {"50%", "50%25"},          {"tab\there", "tab%09here"},
        {"\xC3\xBC", "%C3%BC"},      {"del\x7F", "del%7F"},     {"", std::nullopt},
        {std::string(256, 'k'), std::string(256, 'k')},         {std::string(257, 'k'), std::nullopt},
        {std::string(86, '='), std::nullopt},  // 258 bytes once escaped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrefFileFormat::encodeKey(c.key), c.spelled) << c.key;
        if (c.spelled) {
            EXPECT_EQ(PrefFileFormat::decodeKey(*c.spelled), c.key);
        }
    }
    // Decoding accepts only what encoding would produce. %41 escapes a letter that needs no escape
    // and %3d uses a lower-case digit, so both are refused although their meaning is clear.
    for (const std::string bad : {"%41", "%3d", "%3", "%", "a=b", "tab\there", "", "%G0"})
        EXPECT_EQ(PrefFileFormat::decodeKey(bad), std::nullopt) << bad;
}

TEST(PrefFileFormat, OneBadLineCostsOnlyThatRecord) {
    struct Case { std::string line; std::string reason; };
    const std::vector<Case> cases = {
        {"over=2147483648", "out of 32-bit range"},
        {"under=-2147483649", "out of 32-bit range"},
        {"huge=99999999999999999999999", "out of 32-bit range"},
        {"plus=+5", "not a whole number"},
        {"space= 5", "not a whole number"},
        {"trail=5 ", "not a whole number"},
        {"empty=", "not a whole number"},
        {"float=1.5", "not a whole number"},
        {"hex=0x10", "not a whole number"},
        {"=5", "key"},
        {"bad%3dkey=1", "key"},
        {"no equals sign", "not a key=value line"},
        {"", "empty line"},
        {"keep=8", "appears twice"},
    };
    for (const auto& c : cases) {
        const auto parsed = PrefFileFormat::parse(fileWith({"first=1", "keep=7", c.line, "last=-3"}));
        ASSERT_EQ(parsed.damagedLines, 1u) << c.line;
        EXPECT_EQ(parsed.damage.at(0).line, 4u) << c.line;
        EXPECT_NE(parsed.damage.at(0).reason.find(c.reason), std::string::npos) << c.line << ": " << parsed.damage[0].reason;
        EXPECT_EQ(parsed.entries.at("first"), 1);
        EXPECT_EQ(parsed.entries.at("last"), -3);
        // For a repeated key the later value wins, yet the line still counts as damage.
        EXPECT_EQ(parsed.entries.at("keep"), c.line == "keep=8" ? 8 : 7);
    }
    // A minus zero and leading zeros are valid numbers, unlike the plus sign and the spaces
    // refused above.
    const auto limits = PrefFileFormat::parse(fileWith({"max=2147483647", "min=-2147483648", "zero=-0", "padded=007"}));
    EXPECT_FALSE(limits.damaged());
    EXPECT_EQ(limits.entries, (std::map<std::string, int>{{"max", INT_MAX}, {"min", INT_MIN}, {"zero", 0}, {"padded", 7}}));
}

TEST(PrefFileFormat, DamageToTheFrameOfTheFileIsNoticed) {
    const std::string good = fileWith({"a=1", "b=2"});
    std::string flippedValue = good;
    flippedValue[good.find("b=2") + 2] = '3';
    std::string crlf;
    for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case { std::string name, text; std::size_t line; std::string reason; std::map<std::string, int> entries; };
    const std::vector<Case> cases = {
        {"empty file", "", 1, "empty", {}},
        {"no header", "a=1\nb=2\nend 2 00000000\n", 1, "header", {{"a", 1}, {"b", 2}}},
        {"later version", "huedrop-prefs 2\n" + good.substr(good.find('\n') + 1), 1, "header", {{"a", 1}, {"b", 2}}},
        {"no end line", good.substr(0, good.find("end ")), 4, "ends before its end line", {{"a", 1}, {"b", 2}}},
        {"cut inside a value", good.substr(0, good.find("b=2") + 2), 3, "cut off", {{"a", 1}}},
        {"altered value", flippedValue, 4, "checksum", {{"a", 1}, {"b", 3}}},
        {"count differs", good.substr(0, good.find("end ")) + "end 3 00000000\n", 4, "counts 3", {{"a", 1}, {"b", 2}}},
        {"malformed end", good.substr(0, good.find("end ")) + "end two\n", 4, "malformed", {{"a", 1}, {"b", 2}}},
        {"text after end", good + "c=3\n", 5, "after the end line", {{"a", 1}, {"b", 2}}},
        {"windows line ends", crlf, 4, "checksum", {{"a", 1}, {"b", 2}}},
    };
    for (const auto& c : cases) {
        const auto parsed = PrefFileFormat::parse(c.text);
        ASSERT_TRUE(parsed.damaged()) << c.name;
        EXPECT_EQ(parsed.damage.at(0).line, c.line) << c.name;
        EXPECT_NE(parsed.damage.at(0).reason.find(c.reason), std::string::npos) << c.name << ": " << parsed.damage[0].reason;
        EXPECT_EQ(parsed.entries, c.entries) << c.name;
    }
}

TEST(PrefFileFormat, ACutAtAnyByteIsNoticedAndNeverYieldsAWrongValue) {
    const std::string text = PrefFileFormat::write(gameRecords);
    // Runs up to size - 1, so losing just the final newline must be noticed too.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        const auto parsed = PrefFileFormat::parse(std::string_view(text).substr(0, cut));
        ASSERT_TRUE(parsed.damaged()) << "cut at " << cut;
        expectSubsetOf(parsed.entries, gameRecords);
        // Every record whose line ended before the cut survives.
        const std::size_t wholeLines = PrefFileFormat::parse(text.substr(0, text.rfind('\n', cut == 0 ? 0 : cut - 1) + 1))
                                           .entries.size();
        // The expected count comes from parsing up to the last newline inside the cut. With a cut
        // in the 16-byte header line rfind finds nothing, and npos + 1 wraps to 0, giving empty
        // text.
        EXPECT_EQ(parsed.entries.size(), wholeLines) << "cut at " << cut;
    }
}

TEST(PrefFileFormat, EveryFlippedBitIsNoticed) {
    const std::string text = PrefFileFormat::write(gameRecords);
    for (std::size_t bit = 0; bit < text.size() * 8; ++bit) {
        std::string flipped = text;
        // Bit 19, for example, is byte 2 with mask 1 << 3.
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        const auto parsed = PrefFileFormat::parse(flipped);
        ASSERT_TRUE(parsed.damaged()) << "bit " << bit;
        // A flipped digit may still load as a wrong value beside the damage report, so only the
        // number of entries is bounded here.
        EXPECT_LE(parsed.entries.size(), gameRecords.size());
    }
}

TEST(PrefFileFormat, RandomBytesAreReadSafely) {
    // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    const std::string valid = PrefFileFormat::write(gameRecords);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 400, '\0');
        // About a third of the bytes come from the 14 characters that matter to the format, so
        // that separators, escapes and digits turn up often.
        for (char& b : bytes) b = static_cast<char>(random() % 3 == 0 ? "=\n%-0123456789"[random() % 14] : random());
        // Half of them start like a real file, so the line rules get exercised too.
        if (round % 2) bytes = valid.substr(0, random() % valid.size()) + bytes;
        const auto parsed = PrefFileFormat::parse(bytes);
        ASSERT_TRUE(parsed.damaged()) << "round " << round;
        EXPECT_LE(parsed.damage.size(), PrefFileFormat::maxDamageDetails);
        // Whatever survives can be written and read back unchanged.
        EXPECT_EQ(PrefFileFormat::parse(PrefFileFormat::write(parsed.entries)).entries, parsed.entries);
    }
}

TEST(PrefFileFormat, TheLargestFileTheWriterMakesIsOneTheReaderReadsWhole) {
    std::map<std::string, int> most;
    for (std::size_t i = 0; most.size() < PrefFileFormat::maxRecords; ++i) {
        // With a limit of 256 this gives 84 equals signs, 252 bytes once escaped, and leaves four
        // for the number. INT_MIN is the longest value to write, at 11 characters.
        std::string key((PrefFileFormat::maxKeyLength - 4) / 3, '=');  // each byte is 3 in the file
        key += std::to_string(i);
        most[key] = INT_MIN;
    }
    const std::string text = PrefFileFormat::write(most);
    EXPECT_LE(text.size(), PrefFileFormat::maxFileSize);
    const auto parsed = PrefFileFormat::parse(text);
    EXPECT_FALSE(parsed.damaged());
    EXPECT_EQ(parsed.entries.size(), most.size());

    std::vector<std::string> lines;
    // The <= makes one line more than the limit. The keys differ, so the last line is refused for
    // the count and not as a duplicate.
    for (std::size_t i = 0; i <= PrefFileFormat::maxRecords; ++i) lines.push_back("k" + std::to_string(i) + "=1");
    const auto tooMany = PrefFileFormat::parse(fileWith(lines));
    EXPECT_EQ(tooMany.entries.size(), PrefFileFormat::maxRecords);
    EXPECT_EQ(tooMany.damagedLines, 1u);
    EXPECT_NE(tooMany.damage.at(0).reason.find("more than"), std::string::npos);
}
