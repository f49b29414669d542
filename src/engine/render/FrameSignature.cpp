#include "engine/render/FrameSignature.h"

#include "engine/core/DrawHash.h"
#include "engine/scene/Scene.h"

namespace engine {

std::uint64_t FrameSignature::of(const Scene& scene, int width, int height) { return of(scene, width, height, nullptr); }

std::uint64_t FrameSignature::of(const Scene& scene, int width, int height, const std::function<void(GameObject&)>& before) {
    DrawHash h;
    h.add(&scene);
    h.add(width);
    h.add(height);
    scene.forEachObject([&h, &before](GameObject& object) {
        if (before) before(object);
        // The tree itself: which objects, under which parent, shown or not.
        h.add(&object);
        h.add(object.parent());
        const bool shown = object.activeInHierarchy();
        h.add(shown);
        if (!shown) return;
        // A shown object's ancestors are shown and fed in too, so its own pose
        // settles where it lands: no matrices to build.
        h.add(object.localPosition());
        h.add(object.localEulerAngles());
        h.add(object.localScale());
        for (const auto& component : object.components()) component->hashDrawn(h);
    });
    return h.value();
}

}  // namespace engine
