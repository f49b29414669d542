/*
 * Blocks the caller, running frames back to back until step returns false.
 */
#include "engine/app/MainLoop.h"

namespace engine {

void MainLoop::run(Step step, std::function<void()> finished) {
    while (step()) {
    }
    if (finished) finished();
}

bool MainLoop::platformPaces() { return false; }

}  // namespace engine
