// Minimal implementations until the interface layer lands.
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"

namespace engine {
// A zero-size rectangle contains no point, since its right and bottom edges are exclusive.
Rect RectTransform::screenRect() const { return {}; }
float Canvas::scaleFactor() const { return 1.0f; }
std::string Text::plainText() const { return text; }
// The callbacks run in order inside this call; an exception from one leaves click() and the later
// ones do not run.
void Button::click() {
    for (auto& f : onClick) f();
}
void EventSystem::process(const Input&) {}
GameObject* EventSystem::hitTest(glm::vec2) const { return nullptr; }
void ScrollSnap::goToPanel(int panel) { target_ = panel; }
int ScrollSnap::panelCount() const { return gameObject().childCount(); }
}  // namespace engine
