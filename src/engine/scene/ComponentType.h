#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;

/// Small numbers for component classes, so that finding a component of a class
/// is an integer comparison instead of a dynamic_cast (which compares type
/// names as strings). Only the scene's thread asks.
class ComponentType {
public:
    using Id = std::uint32_t;

    /// The number of class T, the same for the whole run; never 0.
    template <class T>
    static Id of() {
        static const Id id = next();
        return id;
    }

    /// Whether a component of exact class `exact` is also a `wanted` (a base
    /// class of it): `test` answers the first time a pair is asked, the answer
    /// is kept for every later ask.
    static bool isA(Id exact, Id wanted, const Component& component, bool (*test)(const Component&)) {
        if (exact < answers_.size()) {
            const auto& row = answers_[exact];
            if (wanted < row.size() && row[wanted] != unknown) return row[wanted] == yes;
        }
        return learn(exact, wanted, component, test);
    }

private:
    enum : std::uint8_t { unknown, no, yes };
    static Id next();
    static bool learn(Id exact, Id wanted, const Component& component, bool (*test)(const Component&));
    // answers_[exact][wanted]; both grow as classes are first asked about.
    inline static std::vector<std::vector<std::uint8_t>> answers_;
};

}  // namespace engine
