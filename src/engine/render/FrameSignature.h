#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class Scene;

/// A fingerprint of everything the renderer reads from a scene: the tree, the
/// transforms, and what each shown component says it draws (Component::hashDrawn).
/// Two frames with the same signature at the same drawable size draw the same
/// picture, so a window can keep the one on screen instead of drawing it again.
class FrameSignature {
public:
    static std::uint64_t of(const Scene& scene, int width, int height);
    /// The same, calling `before` on every live object, in creation order, just
    /// before it is fed in: work that walks the scene anyway (moving particles)
    /// shares the one walk. `before` may change only what is fed in of that object.
    static std::uint64_t of(const Scene& scene, int width, int height, const std::function<void(GameObject&)>& before);
};

}  // namespace engine
