#include "engine/app/BufferScale.h"

namespace engine {

// A window's drawable is the screen's: the desktop's frames cost by what changes,
// and a smaller buffer would only be stretched by the window system.
bool BufferScale::adjustable() { return false; }

void BufferScale::fit(int, int, int&, int&) {}

void BufferScale::frameShown(double, bool, bool) {}

}  // namespace engine
