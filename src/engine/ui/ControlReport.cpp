/*
 * Describes interface objects as JSON by asking the scene, the canvas groups and the event system
 * for their present state. A lookup by path and the walk over the whole scene both end in the
 * report for a single object, so their entries have the same fields. Nothing is cached: a report
 * holds for the moment of the call.
 */
#include "engine/ui/ControlReport.h"

#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

void collectControls(const GameObject& o, nlohmann::json& out) {
    // Skips the whole branch under a destroyed object. Inactive objects are still listed, with
    // "active" false.
    if (o.destroyed()) return;
    if (o.getComponent<Button>() || o.getComponent<ScrollSnap>()) out.push_back(ControlReport::of(o));
    for (const GameObject* child : o.children()) collectControls(*child, out);
}

}  // namespace

std::string ControlReport::pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

nlohmann::json ControlReport::of(const std::string& path) {
    const Scene* scene = SceneManager::current().activeScene();
    const GameObject* object = scene ? scene->findPath(path) : nullptr;
    // An object already marked destroyed but still found by its path counts as missing.
    if (!object || object->destroyed()) return {{"path", path}, {"found", false}};
    nlohmann::json out = of(*object);
    // Puts back the path as the caller wrote it, in place of the one built from names, so that
    // answers can be matched to requests.
    out["path"] = path;
    return out;
}

nlohmann::json ControlReport::of(const GameObject& object) {
    const Rect rect = RectTransform::rectOf(object);
    const bool active = object.activeInHierarchy();
    const float alpha = effectiveAlpha(object);
    const bool interactable = EventSystem::takesPointer(object);
    // Reachable: what a press at the centre would go to now (not covered, clipped or shut off).
    bool reachable = false;
    // Stays false without asking when the object takes no pointer, and also when its scene has no
    // EventSystem. The hit must be this very object: a press that would go to a child or a cover
    // does not count.
    if (interactable)
        if (const EventSystem* events = object.scene().findComponent<EventSystem>())
            reachable = events->hitTest(rect.center()) == &object;
    // Made an array explicitly, since a default json value is null and an object without children
    // should report an empty list.
    nlohmann::json children = nlohmann::json::array();
    for (const GameObject* child : object.children())
        if (!child->destroyed()) children.push_back(child->name());
    // "shown" looks only at activity and opacity: an object that is covered or lies outside the
    // screen can still have it true.
    nlohmann::json out = {{"path", pathOf(object)},
                          {"found", true},
                          {"active", active},
                          {"alpha", alpha},
                          {"shown", active && alpha > 0.0f},
                          {"interactable", interactable},
                          {"reachable", reachable},
                          {"rect", {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}}},
                          {"children", std::move(children)}};
    // Only the object's own Text counts; a label on a child object is reported under that child's
    // path.
    if (const auto* text = object.getComponent<Text>()) out["text"] = text->text;
    return out;
}

nlohmann::json ControlReport::scene() {
    const Scene* scene = SceneManager::current().activeScene();
    nlohmann::json controls = nlohmann::json::array();
    if (scene) scene->forEachRoot([&](const GameObject& root) { collectControls(root, controls); });
    // Without an active scene the name is null and the controls an empty array; the screen size is
    // given either way.
    return {{"scene", scene ? nlohmann::json(scene->name()) : nlohmann::json(nullptr)},
            {"screen", {{"width", Screen::width()}, {"height", Screen::height()}}},
            {"controls", std::move(controls)}};
}

}  // namespace engine
