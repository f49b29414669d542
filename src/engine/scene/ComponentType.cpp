/*
 * Numbers component classes and remembers the answers to class tests.
 */
#include "engine/scene/ComponentType.h"

namespace engine {

ComponentType::Id ComponentType::next() {
    static Id last = 0;
    return ++last;
}

bool ComponentType::learn(Id exact, Id wanted, const Component& component, bool (*test)(const Component&)) {
    if (exact >= answers_.size()) answers_.resize(exact + 1);
    auto& row = answers_[exact];
    // Asking for 5 in an empty row leaves 0 to 4 unknown, still untested.
    if (wanted >= row.size()) row.resize(wanted + 1, unknown);
    row[wanted] = test(component) ? yes : no;
    return row[wanted] == yes;
}

}  // namespace engine
