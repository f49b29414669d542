/*
 * Holds one replaceable callback, shared by the whole program, and takes an empty one as a yes to
 * auto.
 */
#include "engine/app/BufferScale.h"

#include <utility>

namespace engine {
namespace {
std::function<bool()>& autoSource() {
    static std::function<bool()> source;
    return source;
}
}  // namespace

void BufferScale::setAutoSource(std::function<bool()> isAuto) { autoSource() = std::move(isAuto); }

bool BufferScale::autoWanted() { return !autoSource() || autoSource()(); }

}  // namespace engine
