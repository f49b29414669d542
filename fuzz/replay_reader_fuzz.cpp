// libFuzzer target: the replay reader must refuse any input with its own error
// and never crash, hang or read out of bounds; what it takes is in range and
// reads back the same once written.
#include "engine/input/ReplayText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::Replay replay = engine::ReplayText::parse(text, "fuzz.replay");
        if (replay.frameCount() > engine::ReplayText::maxFrames) __builtin_trap();
        for (const auto& run : replay.runs) {
            if (!(run.seconds >= 0) || run.seconds > engine::ReplayText::maxFrameSeconds) __builtin_trap();
            if (run.width < 1 || run.height < 1 || run.frames < 1) __builtin_trap();
            for (const auto& op : run.ops)
                if (!std::isfinite(op.at.x) || !std::isfinite(op.at.y) || op.pointer < 0) __builtin_trap();
        }
        const std::string written = engine::ReplayText::write(replay);
        const engine::Replay again = engine::ReplayText::parse(written, "again");
        if (again.frameCount() != replay.frameCount() || again.records != replay.records) __builtin_trap();
        // Every frame comes back as it was: its duration to the bit, its screen, each input with its pointer and place.
        if (again.runs.size() != replay.runs.size()) __builtin_trap();
        for (std::size_t i = 0; i < replay.runs.size(); ++i) {
            const auto &a = again.runs[i], &b = replay.runs[i];
            if (a.seconds != b.seconds || a.width != b.width || a.height != b.height || a.frames != b.frames || a.ops != b.ops) __builtin_trap();
        }
        if (engine::ReplayText::write(again) != written) __builtin_trap();
    } catch (const engine::ReplayText::Error&) {
    }
    return 0;
}
