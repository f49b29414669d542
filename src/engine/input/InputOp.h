#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

/// One call that fed the input during a frame, as the frame loop made it. A
/// frame's calls, made again in order on an input in the same state, give the
/// same frame: they are what a replay keeps.
struct InputOp {
    enum class Kind : std::uint8_t { Press, Move, Release, CancelAll, Back, Navigate, Submit, Key, LoseFocus };
    Kind kind = Kind::Press;
    std::int64_t pointer = 0;   // Press, Move, Release
    glm::vec2 at{0.0f};         // Press, Move, Release
    std::uint8_t navigation = 0; // Navigate: Input::Navigation as a number, 1 to 4

    bool operator==(const InputOp&) const = default;
};

}  // namespace engine
