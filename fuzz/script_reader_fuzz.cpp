// libFuzzer target: the replay script reader must refuse any input with its
// own error and never crash, hang or read out of bounds.
#include "app/ScriptFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto script = huedrop::app::ScriptFile::parse(text, "fuzz.txt", 540, 960);
        for (const auto& action : script.actions())
            if (action.seconds < 0 || action.line < 1) __builtin_trap();
    } catch (const huedrop::app::ScriptFile::Error&) {
    }
    return 0;
}
