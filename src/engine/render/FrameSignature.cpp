#include "engine/render/FrameSignature.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace engine {

namespace {

// Eight bytes a step: each step (xor, odd multiply, xor-shift) can be undone,
// so changing any one word of what is fed in always changes the value. Byte by
// byte cost more than the rest of a paused frame.
class Hash {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; size -= 8, p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            word(w);
        }
        if (size > 0) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, size);
            word(w);
        }
    }
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(const Rect& r) {
        const float f[] = {r.x, r.y, r.width, r.height};
        bytes(f, sizeof f);
    }
    std::uint64_t value() const { return value_; }

private:
    void word(std::uint64_t w) {
        value_ = (value_ ^ w) * 0x9e3779b97f4a7c15ull;
        value_ ^= value_ >> 29;
    }
    std::uint64_t value_ = 1469598103934665603ull;
};

void addComponent(Hash& h, const Component& c) {
    if (const auto* mesh = c.as<MeshRenderer>()) {
        h.add(mesh->enabled);
        h.add(int(mesh->mesh));
        h.add(mesh->material.get());
        if (mesh->material) {
            h.add(mesh->material->color);
            h.add(mesh->material->face.get());
            h.add(mesh->material->faceMin);
            h.add(mesh->material->faceMax);
        }
        h.add(mesh->drawScale);
        h.add(mesh->drawOffset);
    } else if (const auto* sprite = c.as<SpriteRenderer>()) {
        h.add(sprite->sprite.get());
        h.add(sprite->color);
        h.add(sprite->size);
    } else if (const auto* effect = c.as<ParticleSystem>()) {
        h.add(effect->particles().size());
        for (const auto& p : effect->particles()) {
            h.add(p.position);
            h.add(p.age);
            h.add(p.color);
        }
    } else if (const auto* camera = c.as<Camera>()) {
        h.add(camera->orthographicSize);
        h.add(camera->clearColor);
    } else if (const auto* canvas = c.as<Canvas>()) {
        h.add(canvas->sortingOrder);
        h.add(canvas->activeReferenceSize());
    } else if (const auto* rect = c.as<RectTransform>()) {
        h.add(rect->screenRect());
    } else if (const auto* image = c.as<Image>()) {
        h.add(image->sprite.get());
        h.add(image->color);
    } else if (const auto* text = c.as<Text>()) {
        h.add(text->text);
        h.add(text->fontSize);
        h.add(text->color);
        h.add(int(text->align));
    } else if (const auto* button = c.as<Button>()) {
        h.add(button->pressed);
        h.add(button->interactable);
    } else if (const auto* group = c.as<CanvasGroup>()) {
        h.add(group->alpha);
        h.add(group->interactable);
    } else if (const auto* carousel = c.as<ScrollSnap>()) {
        h.add(carousel->contentOffset());
    }
}

}  // namespace

std::uint64_t FrameSignature::of(const Scene& scene, int width, int height) { return of(scene, width, height, nullptr); }

std::uint64_t FrameSignature::of(const Scene& scene, int width, int height, const std::function<void(GameObject&)>& before) {
    Hash h;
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
        for (const auto& component : object.components()) addComponent(h, *component);
    });
    return h.value();
}

}  // namespace engine
