/*
 * Turns a map of keys and int values into checksummed text and back. Writing escapes each key,
 * counts the lines it really emits and ends with that count and a CRC over all bytes before it.
 * Reading walks the text once, passes record lines to parseLine and compares the end line with its
 * own count and CRC. A bad line does not stop the walk: addDamage notes it in the Result, beside
 * the records that were still well formed.
 */
#include "engine/prefs/PrefFileFormat.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view endWord = "end ";
constexpr char hexDigits[] = "0123456789ABCDEF";

// Shared by encodeKey and decodeKey, so both agree on the one spelling of a key. Line breaks fall
// below 0x20, so a key can never split its line.
bool needsEscape(unsigned char c) { return c < 0x20 || c >= 0x7F || c == '=' || c == '%'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is not the canonical spelling
}

// Entry i is what byte i leaves after eight shifts of the reflected CRC-32 polynomial, so crc32
// can take a whole byte per step.
constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

void addDamage(PrefFileFormat::Result& result, std::size_t line, std::string reason) {
    // A line with two faults (say, no header and a bad value) is still one damaged line.
    if (!result.damage.empty() && result.damage.back().line == line) {
        result.damage.back().reason += "; " + reason;
        return;
    }
    ++result.damagedLines;
    if (result.damage.size() < PrefFileFormat::maxDamageDetails) result.damage.push_back({line, std::move(reason)});
}

// A whole decimal number, with an optional '-' and nothing else around it.
template <typename T>
std::errc parseWhole(std::string_view text, T& out) {
    if (text.empty()) return std::errc::invalid_argument;
    // from_chars takes no leading space or '+', and stops at the first foreign character: "12x"
    // parses as 12 but leaves ptr at the 'x', which the last check refuses.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc()) return ec;
    return ptr == text.data() + text.size() ? std::errc() : std::errc::invalid_argument;
}

// "end <records> <crc32 as 8 hex digits>"
bool parseEndLine(std::string_view line, std::size_t& count, std::uint32_t& crc) {
    // The caller must have checked that line starts with endWord; remove_prefix does not check the
    // length itself.
    line.remove_prefix(endWord.size());
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view crcText = line.substr(space + 1);
    if (crcText.size() != 8 || parseWhole(line.substr(0, space), count) != std::errc()) return false;
    // Only the writer's spelling (lower case): "A" for "a" would hide a flipped bit.
    for (char c : crcText)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    auto [ptr, ec] = std::from_chars(crcText.data(), crcText.data() + crcText.size(), crc, 16);
    return ec == std::errc() && ptr == crcText.data() + crcText.size();
}

}  // namespace

std::uint32_t PrefFileFormat::crc32(std::string_view bytes) {
    static constexpr auto table = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Escapes byte by byte, so "a=b" becomes "a%3Db". The limit applies to the spelled form: 85 bytes
// that all need escaping give 255 characters and fit, 86 give 258 and are refused.
std::optional<std::string> PrefFileFormat::encodeKey(std::string_view key) {
    if (key.empty()) return std::nullopt;
    std::string out;
    for (unsigned char c : key) {
        if (needsEscape(c)) {
            out += '%';
            out += hexDigits[c >> 4];
            out += hexDigits[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
        if (out.size() > maxKeyLength) return std::nullopt;
    }
    return out;
}

std::optional<std::string> PrefFileFormat::decodeKey(std::string_view spelled) {
    if (spelled.empty() || spelled.size() > maxKeyLength) return std::nullopt;
    std::string key;
    for (std::size_t i = 0; i < spelled.size(); ++i) {
        const auto c = static_cast<unsigned char>(spelled[i]);
        if (c != '%') {
            if (needsEscape(c)) return std::nullopt;
            key += static_cast<char>(c);
            continue;
        }
        // Both digits must lie inside the text: "%3" has size 2, so 0 + 2 >= 2 refuses it before
        // spelled[i + 2] is read.
        if (i + 2 >= spelled.size()) return std::nullopt;
        const int hi = hexValue(spelled[i + 1]);
        const int lo = hexValue(spelled[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const auto decoded = static_cast<unsigned char>(hi * 16 + lo);
        // Only one spelling per key: a byte that needs no escape must not be escaped.
        if (!needsEscape(decoded)) return std::nullopt;
        key += static_cast<char>(decoded);
        i += 2;
    }
    return key;
}

std::string PrefFileFormat::write(const std::map<std::string, int>& records) {
    std::string body;
    body.reserve(64 + records.size() * 24);
    body += header;
    body += '\n';
    std::size_t count = 0;
    for (const auto& [key, value] : records) {
        if (count == maxRecords) break;
        const auto spelled = encodeKey(key);
        // A refused key is skipped before count grows, so the end line counts only lines that were
        // written.
        if (!spelled) continue;
        body += *spelled;
        body += '=';
        body += std::to_string(value);
        body += '\n';
        ++count;
    }
    char end[48];
    // The CRC is taken before the end line is appended. %08x keeps leading zeros and lower case,
    // both of which parseEndLine insists on.
    std::snprintf(end, sizeof end, "end %zu %08x\n", count, static_cast<unsigned>(crc32(body)));
    return body + end;
}

// Splits at the first '='. One inside a key is spelled %3D, so in "a=1=2" the value is "1=2",
// which is not a whole number.
void PrefFileFormat::parseLine(std::string_view line, std::size_t number, Result& result, const AlwaysRead& alwaysRead) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        addDamage(result, number, line.empty() ? "empty line" : "not a key=value line");
        return;
    }
    const auto key = decodeKey(line.substr(0, eq));
    if (!key) {
        addDamage(result, number, "the key is empty, too long or wrongly escaped");
        return;
    }
    int value = 0;
    const std::errc ec = parseWhole(line.substr(eq + 1), value);
    if (ec == std::errc::result_out_of_range) {
        addDamage(result, number, "value out of 32-bit range");
        return;
    }
    if (ec != std::errc()) {
        addDamage(result, number, "the value is not a whole number");
        return;
    }
    // A key already held may still be replaced when the map is full, since that adds no entry.
    // alwaysRead may be an empty function, so it is tested before it is called.
    if (result.entries.count(*key) == 0 && result.entries.size() >= maxRecords && !(alwaysRead && alwaysRead(*key))) {
        addDamage(result, number, "more than " + std::to_string(maxRecords) + " records");
        return;
    }
    if (!result.entries.insert_or_assign(*key, value).second)
        addDamage(result, number, "the key appears twice; the later value is kept");
}

PrefFileFormat::Result PrefFileFormat::parse(std::string_view text, const AlwaysRead& alwaysRead) {
    Result result;
    if (text.empty()) {
        addDamage(result, 1, "the file is empty");
        return result;
    }
    std::size_t pos = 0;
    std::size_t number = 0;
    // Counts malformed record lines too, so a mismatch with the end line points to lines lost or
    // added, not to lines that merely fail to parse.
    std::size_t recordLines = 0;
    bool sawEnd = false;
    while (pos < text.size()) {
        ++number;
        const auto newline = text.find('\n', pos);
        const bool cut = newline == std::string_view::npos;
        const std::size_t lineEnd = cut ? text.size() : newline;
        std::string_view line = text.substr(pos, lineEnd - pos);
        // Marks where the checksummed bytes end. The CRC covers the raw text, carriage returns
        // included, so a file converted to CRLF keeps its records but is still reported as
        // altered.
        const std::size_t lineStart = pos;
        pos = cut ? text.size() : newline + 1;
        // A file that went through a text editor on Windows keeps its records.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (sawEnd) {
            addDamage(result, number, "text after the end line");
        } else if (cut) {
            // The last bytes may be a record cut in the middle of its value: never trust them.
            addDamage(result, number, "the line is cut off (the file ends inside it)");
        } else if (number == 1 && line == header) {
            // the expected header
        } else if (line.substr(0, endWord.size()) == endWord) {
            sawEnd = true;
            std::size_t count = 0;
            std::uint32_t crc = 0;
            if (!parseEndLine(line, count, crc))
                addDamage(result, number, "the end line is malformed");
            else if (count != recordLines)
                addDamage(result, number, "the end line counts " + std::to_string(count) + " records, the file holds " +
                                              std::to_string(recordLines));
            else if (crc != crc32(text.substr(0, lineStart)))
                addDamage(result, number, "the checksum does not match (the file was altered or damaged)");
        } else {
            // A first line with an '=' may be a record whose header was lost, so it is parsed as
            // well; without one it is taken for a spoilt header and not counted as a record.
            if (number == 1) {
                addDamage(result, 1, "the header \"" + std::string(header) + "\" is missing");
                if (line.find('=') == std::string_view::npos) continue;
            }
            ++recordLines;
            parseLine(line, number, result, alwaysRead);
        }
    }
    if (!sawEnd) addDamage(result, number + 1, "the file ends before its end line (cut short?)");
    return result;
}

}  // namespace engine
