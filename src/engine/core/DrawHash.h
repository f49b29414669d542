#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace engine {

/// A running fingerprint of what is drawn, fed word by word in order: a frame's
/// signature (whether to draw at all) and each draw's fingerprint in a frame's
/// damage (where to draw) are both made with it. Changing any one word fed in
/// always changes the value.
class DrawHash {
public:
    DrawHash() = default;
    /// A fingerprint that goes on from another (a draw's state, say).
    explicit DrawHash(std::uint64_t seed) { word(seed); }

    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; size -= 8, p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            word(w);
        }
        if (size > 0) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, size);
            word(w);
        }
    }
    /// A value as it lies in memory: a type without padding (whose bytes are not its own).
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return value_; }

    /// A's fingerprint followed by b: different from b's followed by a.
    static std::uint64_t combine(std::uint64_t a, std::uint64_t b) {
        DrawHash h;
        h.word(a);
        h.word(b);
        return h.value_;
    }
    /// The fingerprint of these bytes, their count included, going on from a seed.
    static std::uint64_t of(const void* data, std::size_t size, std::uint64_t seed = 0) {
        DrawHash h(seed);
        h.word(size);
        h.bytes(data, size);
        return h.value_;
    }

private:
    // Eight bytes a step: each step (xor, odd multiply, xor-shift) can be undone,
    // so a change to any one word always changes the value. Byte by byte cost
    // more than the rest of a paused frame.
    void word(std::uint64_t w) {
        value_ = (value_ ^ w) * 0x9e3779b97f4a7c15ull;
        value_ ^= value_ >> 29;
    }
    std::uint64_t value_ = 1469598103934665603ull;
};

}  // namespace engine
