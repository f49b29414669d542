#pragma once

#include <cstdint>

namespace engine {

/// Counts the writes into textures and the textures and atlas slots let go,
/// so that a picture kept from one frame to the next can tell when a draw that
/// looks the same may show other pixels: only when space a frame drew from was
/// let go and written again since.
class TextureChanges {
public:
    static void written() { ++writes_; }
    static void released() { ++releases_; }
    static std::uint64_t writes() { return writes_; }
    static std::uint64_t releases() { return releases_; }

private:
    static inline std::uint64_t writes_ = 0;
    static inline std::uint64_t releases_ = 0;
};

}  // namespace engine
