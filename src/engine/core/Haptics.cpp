/*
 * Lends out a replacement Haptics it does not own, or platform().
 */
#include "engine/core/Haptics.h"

namespace engine {
namespace {
Haptics* inUse = nullptr;
}

Haptics& Haptics::current() { return inUse ? *inUse : platform(); }

void Haptics::use(Haptics* haptics) { inUse = haptics; }

}  // namespace engine
