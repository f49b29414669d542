#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The text of the preference file:
///
///     huedrop-prefs 1
///     0003=17
///     theme=2
///     end 2 1a2b3c4d
///
/// a header, one `key=value` line per record in key order, and an end line with
/// the number of records and the CRC-32 of every byte above it, so that a file
/// that was cut short or altered is always noticed.
class PrefFileFormat {
public:
    static constexpr std::string_view header = "huedrop-prefs 1";
    /// Longest key as written in the file (after escaping).
    static constexpr std::size_t maxKeyLength = 256;
    /// Most records a file holds; the writer never writes more, the reader reads no more.
    static constexpr std::size_t maxRecords = 2048;
    /// The reader reads no more than this; every file the writer makes is smaller.
    static constexpr std::size_t maxFileSize = std::size_t{1} << 20;
    /// How many damaged lines are described one by one; the rest are only counted.
    static constexpr std::size_t maxDamageDetails = 16;

    struct Damage {
        std::size_t line = 0;  // 1-based
        std::string reason;
    };
    struct Result {
        std::map<std::string, int> entries;   // every well-formed record
        std::vector<Damage> damage;            // the first damaged lines, in line order
        std::size_t damagedLines = 0;          // all of them
        bool damaged() const { return damagedLines > 0; }
    };

    /// Keys that are read even past maxRecords (the game's own).
    using AlwaysRead = std::function<bool(const std::string& key)>;
    /// Reads every well-formed record of text, whatever the bytes; never throws.
    /// Past maxRecords records only keys alwaysRead accepts are still read.
    static Result parse(std::string_view text, const AlwaysRead& alwaysRead = {});
    /// The file text for records; keys encodeKey refuses are left out, and so are
    /// records beyond maxRecords, so that parse reads the text back whole.
    static std::string write(const std::map<std::string, int>& records);

    /// The key as the file spells it: bytes outside printable ASCII, '=' and '%'
    /// become %XX. None for an empty key or one longer than maxKeyLength once spelled.
    static std::optional<std::string> encodeKey(std::string_view key);
    /// The key a file spelling stands for; none unless the spelling is the one encodeKey gives.
    static std::optional<std::string> decodeKey(std::string_view spelled);

    static std::uint32_t crc32(std::string_view bytes);

private:
    static void parseLine(std::string_view line, std::size_t number, Result& result, const AlwaysRead& alwaysRead);
};

}  // namespace engine
