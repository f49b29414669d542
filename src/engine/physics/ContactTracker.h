#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <utility>
#include <vector>

class btDispatcher;

namespace engine {
class PhysicsBody;
}

namespace engine {

/// Finds the pairs of bodies that touch after a step and did not after the
/// step before. A pair begins to touch at a manifold point at distance <= 0
/// (predictive points ahead of a fast body lie at positive distances and are
/// not contacts) and keeps touching until its gap grows past a small margin.
class ContactTracker {
public:
    /// The pairs that began to touch in the step just taken, each once.
    std::vector<Contact> update(btDispatcher& dispatcher);
    void clear() { touching_.clear(); }

private:
    // Bodies are named by their ids, which are never reused, so a pair whose
    // body was rebuilt (freeze, re-add) is still the same pair.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;
    struct Touch {
        std::pair<std::uint64_t, std::uint64_t> key;
        PhysicsBody* first;
        PhysicsBody* second;
    };
    std::vector<Touch> now_;  // this step's touching pairs, kept with its room: most steps touch something
};

}  // namespace engine
