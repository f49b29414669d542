#include "scenes/PlayLayout.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ResizeWatch.h"
#include "engine/ui/Text.h"
#include "play/CameraShake.h"
#include "scenes/GameSceneLayout.h"
#include "screens/SceneLookup.h"

#include <memory>
#include <vector>

namespace huedrop {

namespace {
namespace layout = gamelayout;

struct Placement {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    float fontSize = 0.0f;
};

// One element of the interface in both of its places.
struct Element {
    engine::Handle<engine::RectTransform> rect;
    engine::Handle<engine::Text> text;
    Placement upright, wide;

    void apply(bool isWide) const {
        engine::RectTransform* r = rect.get();
        if (!r) return;
        const Placement& p = isWide ? wide : upright;
        r->anchorMin = r->anchorMax = p.anchor;
        r->anchoredPosition = p.position;
        r->sizeDelta = p.size;
        if (engine::Text* t = text.get()) t->fontSize = p.fontSize;
    }
};

// Beside the field: the counter on the left, the meter or the best on the right,
// in the upper part, above the goal line's height. The labels' boxes keep to
// the counter's plate, so that they stay on screen beside the field too.
struct Beside {
    const char* name;
    glm::vec2 anchor, position;
    float scale;
    float width;  // the box's width there; 0: the upright one scaled
};
constexpr float plateWidth = 176.0f * 1.3f;
constexpr Beside besideTheField[] = {
    {"Counter Plate", {0.17f, 0.2f}, {0.0f, 24.0f}, 1.3f, 0.0f},
    {"scoreText", {0.17f, 0.2f}, {0.0f, 0.0f}, 1.4f, plateWidth},
    {"Counter Caption", {0.17f, 0.2f}, {0.0f, 68.0f}, 1.2f, plateWidth},
    {"StarMeter", {0.83f, 0.2f}, {0.0f, 0.0f}, 1.0f, 0.0f},
    {"highscoreUI", {0.83f, 0.2f}, {0.0f, 0.0f}, 1.0f, 0.0f},
};

template <class T>
engine::Handle<T> handleOf(T* component) {
    return component ? component->handleAs(component) : engine::Handle<T>{};
}

struct ShapeLayout {
    engine::Handle<engine::GameObject> camera;
    std::vector<Element> elements;

    void apply() const {
        const int width = engine::Screen::width(), height = engine::Screen::height();
        const layout::Framing framing = layout::framingFor(width, height);
        if (engine::GameObject* object = camera.get()) {
            object->requireComponent<engine::Camera>().orthographicSize = framing.size;
            glm::vec3 home = object->localPosition();
            home.y = framing.height;
            if (auto* shake = object->getComponent<CameraShake>()) shake->moveHome(home);
            else object->setLocalPosition(home);
        }
        for (const Element& element : elements) element.apply(framing.wide);
    }
};
}  // namespace

void followScreenShape(engine::GameObject& canvas, engine::GameObject& camera) {
    // A wide screen is short: the interface is scaled for a shorter page so its
    // controls and numbers are not shrunk to match a tall one.
    auto& page = canvas.requireComponent<engine::Canvas>();
    page.referenceSize = {layout::referenceWidth, layout::referenceHeight};
    page.wideReferenceSize = {layout::referenceWidth, layout::wideReferenceHeight};

    auto shape = std::make_shared<ShapeLayout>();
    shape->camera = camera.handle();
    for (const Beside& beside : besideTheField) {
        engine::GameObject& object = requireChild(canvas, beside.name);
        auto& rect = object.requireComponent<engine::RectTransform>();
        Element element;
        element.rect = handleOf(&rect);
        element.text = handleOf(object.getComponent<engine::Text>());
        const float fontSize = element.text ? element.text->fontSize : 0.0f;
        element.upright = {rect.anchorMin, rect.anchoredPosition, rect.sizeDelta, fontSize};
        glm::vec2 wideSize = rect.sizeDelta * beside.scale;
        if (beside.width > 0.0f) wideSize.x = beside.width;
        element.wide = {beside.anchor, beside.position, wideSize, fontSize * beside.scale};
        shape->elements.push_back(element);
    }
    shape->apply();
    auto& watch = canvas.addComponent<engine::ResizeWatch>();
    watch.onResize = [shape] { shape->apply(); };
}

}  // namespace huedrop
