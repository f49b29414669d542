/*
 * Packs replay text into a string of URL-friendly characters and unpacks it again. Encoding
 * deflates the text in one call and spells the bytes six bits to a character; decoding checks the
 * length, turns the characters back into bytes, then inflates them chunk by chunk under a size
 * limit. Both directions share one alphabet and the same headerless deflate setting, so a change
 * to either must be made on both sides. Nothing is kept between calls, and failures found here are
 * thrown as ReplayLink::Error.
 */
#include "engine/share/ReplayLink.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
namespace {
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string toBase64Url(const std::vector<unsigned char>& bytes) {
    std::string out;
    // Rounds up to the exact unpadded length: 1 byte gives 2 characters, 2 give 3, 3 give 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out += alphabet[(v >> shift) & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing low bytes stay zero, so the last character written is filled out with zero
        // bits.
        std::uint32_t v = bytes[i] << 16;
        if (rest == 2) v |= bytes[i + 1] << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        if (rest == 2) out += alphabet[(v >> 6) & 63];
    }
    return out;
}

std::vector<unsigned char> fromBase64Url(std::string_view text) {
    std::array<int, 256> value{};
    value.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    // Four characters carry three bytes, and a tail of 2 or 3 carries one or two; a single
    // leftover character has only 6 bits, less than a byte.
    if (text.size() % 4 == 1) throw ReplayLink::Error("the link is cut short: " + std::to_string(text.size()) + " characters cannot be whole bytes");
    std::vector<unsigned char> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = value[static_cast<unsigned char>(text[i])];
        if (v < 0) throw ReplayLink::Error("the link has a character no link holds at position " + std::to_string(i + 1));
        // Older bits may shift off the top harmlessly: at most 12 are pending here, and count says
        // how many low bits are still unread. The 2 or 4 left at the end are filler and are
        // dropped.
        bits = bits << 6 | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<unsigned char>((bits >> count) & 0xff));
        }
    }
    return out;
}
}  // namespace

std::string ReplayLink::encode(std::string_view text) {
    z_stream z{};
    // Raw deflate (no zlib header), as a browser's "deflate-raw" stream reads it.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("the replay could not be packed: no memory");
    // With room for the worst case, a single deflate call with Z_FINISH can complete the stream.
    std::vector<unsigned char> packed(deflateBound(&z, static_cast<uLong>(text.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) throw Error("the replay could not be packed");
    return toBase64Url(packed);
}

std::string ReplayLink::decode(std::string_view link) {
    if (link.empty()) throw Error("the link carries no replay");
    if (link.size() > maxLinkChars)
        throw Error("the link is too long: " + std::to_string(link.size()) + " characters, at most " + std::to_string(maxLinkChars));
    std::vector<unsigned char> packed = fromBase64Url(link);
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) throw Error("the link could not be unpacked: no memory");
    std::string text;
    std::array<char, 16384> chunk;
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    // Unpacked a piece at a time and stopped at the bound: a small link may claim any size.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const std::size_t got = chunk.size() - z.avail_out;
        // Tested before appending, so text never grows past the limit; exactly maxTextBytes is
        // still accepted.
        if (text.size() + got > maxTextBytes) {
            inflateEnd(&z);
            throw Error("the link unpacks to more than " + std::to_string(maxTextBytes) + " bytes");
        }
        text.append(chunk.data(), got);
        // Input ran out with no end marker and nothing more to write, so this is reported as a
        // cut-off link.
        if (status == Z_OK && got == 0 && z.avail_in == 0) {
            status = Z_BUF_ERROR;
            break;
        }
    }
    const bool trailing = status == Z_STREAM_END && z.avail_in != 0;
    inflateEnd(&z);
    if (status == Z_BUF_ERROR) throw Error("the link is cut short: its replay stops before its end");
    if (status != Z_STREAM_END) throw Error("the link is damaged: it does not unpack");
    if (trailing) throw Error("the link is damaged: bytes follow its replay's end");
    return text;
}

}  // namespace engine
