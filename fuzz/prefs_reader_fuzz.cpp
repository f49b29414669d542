// Feeds arbitrary bytes to the preference file reader. Beyond not crashing, it
// checks that whatever the reader keeps can be written and read back unchanged.

#include "engine/prefs/PrefFileFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::PrefFileFormat;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PrefFileFormat::Result parsed = PrefFileFormat::parse(text);
    if (parsed.damage.size() > PrefFileFormat::maxDamageDetails) std::abort();
    if (parsed.damaged() != (parsed.damagedLines > 0) || parsed.entries.size() > PrefFileFormat::maxRecords) std::abort();

    const std::string again = PrefFileFormat::write(parsed.entries);
    const PrefFileFormat::Result reread = PrefFileFormat::parse(again);
    if (reread.damaged() || reread.entries != parsed.entries || again.size() > PrefFileFormat::maxFileSize) std::abort();
    return 0;
}
