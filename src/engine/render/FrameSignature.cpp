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

#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace engine {

namespace {

// FNV-1a over the bytes of what is fed in.
class Hash {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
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
        h.add(canvas->referenceSize);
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

std::uint64_t FrameSignature::of(const Scene& scene, int width, int height) {
    Hash h;
    h.add(&scene);
    h.add(width);
    h.add(height);
    for (const GameObject* object : scene.objects()) {
        // The tree itself: which objects, under which parent, shown or not.
        h.add(object);
        h.add(object->parent());
        const bool shown = object->activeInHierarchy();
        h.add(shown);
        if (!shown) continue;
        h.bytes(glm::value_ptr(object->localToWorld()), sizeof(float) * 16);
        for (const auto& component : object->components()) addComponent(h, *component);
    }
    return h.value();
}

}  // namespace engine
