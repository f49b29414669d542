#pragma once

#include "engine/input/Replay.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// The replay file: plain text, versioned, a frame with no input costing
/// nothing of its own (frames in a row of one duration are one count). The
/// README describes it. Reading takes any bytes and either gives a replay whose
/// every value is in range or throws Error naming the line and what is wrong.
class ReplayText {
public:
    static constexpr int formatVersion = 1;
    static constexpr std::size_t maxBytes = 16u << 20;
    static constexpr std::uint64_t maxFrames = 20'000'000;
    static constexpr double maxFrameSeconds = 60.0;
    static constexpr int maxSide = 8192;
    /// A pointer may be dragged beyond the window a little, never further than this many screens.
    static constexpr float maxOutside = 1.0f;
    static constexpr std::int64_t maxPointer = 1'000'000;
    /// Input calls in one frame (as many as the input keeps of a frame).
    static constexpr std::size_t maxOpsPerFrame = 1024;

    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static Replay parse(std::string_view text, const std::string& name);
    static std::string write(const Replay& replay);

    /// The header's lines, up to and with "frames".
    static std::string header(const Replay& replay);
    /// What the lines so far leave for the next: the duration and screen (written
    /// only when they change) and where each pointer last pressed or moved (a press
    /// or release there is written without its place).
    struct Cursor {
        double seconds = -1;
        int width = 0, height = 0;
        std::map<std::int64_t, glm::vec2> at;
    };
    /// One run's lines, after the lines that left cursor.
    static std::string run(const Replay::Run& run, Cursor& cursor);
    /// The lines after the frames: "end" and the notes made at the end.
    static std::string footer(const std::map<std::string, std::string>& endNotes);
    /// A note's key is lower-case letters; its value printable, one line.
    static bool validNote(const std::string& key, const std::string& value);
};

}  // namespace engine
