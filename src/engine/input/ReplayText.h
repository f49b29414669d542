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
/// nothing of its own (frames in a row of one duration are one count, written
/// before the next frame's input) and a tap a few letters. The
/// README describes it. Reading takes any bytes and either gives a replay whose
/// every value is in range or throws Error naming the line and what is wrong.
class ReplayText {
public:
    static constexpr int formatVersion = 2;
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
    /// What the input so far leaves a pointer's input to say: where each pointer
    /// last was (a place is written as the whole pixels off it) and which pointer
    /// a press, move or release means when it names none. Reader and writer keep one each.
    struct Pointers {
        struct State {
            glm::vec2 at{0.0f};
            bool down = false;
            std::uint64_t since = 0;  // when it last went down or up
        };
        std::map<std::int64_t, State> known;
        /// The pointers up, the one up longest first; and those down, the latest pressed last.
        std::map<std::uint64_t, std::int64_t> up, down;
        std::int64_t previous = 0;
        std::uint64_t clock = 0;

        /// The pointer an op of this kind means when it names none; -1 if it must name one.
        std::int64_t implicit(InputOp::Kind kind) const;
        glm::vec2 at(std::int64_t pointer) const;
        void apply(const InputOp& op);
    };
    /// What the lines so far leave for the next: the duration and screen (written
    /// only when they change), frames without input not written yet, and the pointers.
    struct Cursor {
        double seconds = -1;
        int width = 0, height = 0;
        double per = 0;  // the ticks a second of the last duration written as TICKS/PER
        std::uint64_t idle = 0;
        Pointers pointers;
    };
    /// One run's lines, after the lines that left cursor (its frames without
    /// input may stay in cursor.idle, to be written before the next frame's input).
    static std::string run(const Replay::Run& run, Cursor& cursor);
    /// The frames without input cursor still holds, as a line (nothing when none).
    static std::string idle(Cursor& cursor);
    /// The lines after the frames: "end" and the notes made at the end.
    static std::string footer(const std::map<std::string, std::string>& endNotes);
    /// A note's key is lower-case letters; its value printable, one line.
    static bool validNote(const std::string& key, const std::string& value);
};

}  // namespace engine
