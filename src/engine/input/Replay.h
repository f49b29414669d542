#pragma once

#include "engine/input/InputOp.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

/// A play as its frames were fed: how it started (build, seed, screen, the
/// records it began with, and what the game noted of its start) and each
/// frame's real duration, screen and input. Played again from the same start
/// it gives the same play. ReplayText reads and writes it.
struct Replay {
    /// Frames in a row of one duration and screen; only the first has input (ops).
    struct Run {
        double seconds = 0;
        int width = 0, height = 0;
        std::uint64_t frames = 1;
        std::vector<InputOp> ops;
    };

    std::string build;
    std::uint64_t seed = 0;
    int width = 0, height = 0;
    std::map<std::string, int> records;
    /// What the game keeps about the play: how it began ("start"), how it ended ("score").
    std::map<std::string, std::string> notes;
    std::vector<Run> runs;

    std::uint64_t frameCount() const {
        std::uint64_t n = 0;
        for (const Run& r : runs) n += r.frames;
        return n;
    }
};

}  // namespace engine
