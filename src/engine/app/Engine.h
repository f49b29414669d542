#pragma once

#include "engine/app/FrameLoop.h"
#include "engine/prefs/PrefKeyRules.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

/// Start-up and shut-down of the engine's global pieces, in one place.
class Engine {
public:
    struct Options {
        std::optional<std::uint64_t> seed;            // none: from the clock
        std::optional<std::filesystem::path> prefs;   // none: memory only
        PrefKeyRules records;                         // the game's record keys and their merge rules
        int screenWidth = 540;
        int screenHeight = 960;
    };

    /// Brings the clock, input, scenes, physics, records, random and quit flag to a fresh state.
    static void start(const Options& options);
    /// Drops the scene and writes pending records.
    static void shutdown();

    static FrameLoop& loop();
};

}  // namespace engine
