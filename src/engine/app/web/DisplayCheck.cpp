#include "engine/app/DisplayCheck.h"

namespace engine {

// The page's canvas is the display.
std::optional<std::string> DisplayCheck::unseenWindow() { return std::nullopt; }

}  // namespace engine
