/*
 * Supplies the building blocks from which the scenes' UI is put together. Each visible piece
 * starts as an object with a RectTransform filled from a Place, and the richer ones add to a
 * simpler one: a button or a decoration is an image with more components, and an image is an
 * element with a picture. The functions return references, so callers can adjust colours, targets
 * or children after the call. Sounds and the event system get no rectangle, as they take no part
 * in the layout.
 */
#include "scenes/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Art.h"
#include "screens/CoverFit.h"

namespace huedrop::ui {

// Both anchors are the same point, so the size is the box's whole size and does not follow the
// parent's.
Place Place::at(float ax, float ay, glm::vec2 position, glm::vec2 size) {
    return {{ax, ay}, {ax, ay}, position, size};
}

// The anchors span the parent, so the size is a difference from the parent's: an inset of 10 gives
// -20, and a parent 200 wide yields a box 180 wide. A negative inset grows the box beyond its
// parent.
Place Place::fill(float inset) { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset}}; }

// The anchors alone set the height: band(0.25, 0.5) in a parent 800 tall covers y from 200 to 400.
Place Place::band(float top, float bottom) { return {{0.0f, top}, {1.0f, bottom}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }

namespace {
// Adds a new RectTransform rather than looking for one, so it is to be called once per object.
void place(engine::GameObject& object, const Place& where) {
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchorMin = where.anchorMin;
    rect.anchorMax = where.anchorMax;
    rect.anchoredPosition = where.position;
    rect.sizeDelta = where.size;
}
}  // namespace

engine::GameObject& canvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::GameObject& object = scene.createObject(name);
    place(object, Place::fill());
    object.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
}

engine::GameObject& cardCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::GameObject& object = canvas(scene, name, sortingOrder);
    // Replaces the reference size after the ordinary canvas is made. On a page 820 tall, a card of
    // 780 leaves 20 above and below.
    object.requireComponent<engine::Canvas>().referenceSize = {540.0f, 820.0f};
    return object;
}

engine::GameObject& element(engine::GameObject& parent, const std::string& name, const Place& where) {
    // The scene is taken from the parent, so a child cannot end up in a different scene.
    engine::GameObject& object = parent.scene().createObject(name, &parent);
    place(object, where);
    return object;
}

engine::GameObject& image(engine::GameObject& parent, const std::string& name, const Place& where,
                          engine::SpriteRef sprite, engine::Color color) {
    engine::GameObject& object = element(parent, name, where);
    auto& picture = object.addComponent<engine::Image>();
    picture.sprite = std::move(sprite);
    picture.color = color;
    return object;
}

engine::GameObject& decoration(engine::GameObject& parent, const std::string& name, engine::SpriteRef sprite) {
    // Has to be read before the sprite is moved into the image below. The casts keep the fraction:
    // 1080 by 1920 gives 0.5625, where integer division would give 0. A null sprite or a height of
    // zero falls back to 9:16 instead of being dereferenced or divided by.
    const float aspect = sprite && sprite->height > 0 ? float(sprite->width) / float(sprite->height) : 9.0f / 16.0f;
    engine::GameObject& object = image(parent, name, Place::fill(), std::move(sprite));
    // A decoration covers its whole parent, so as a target it could take presses meant for what
    // lies beneath.
    object.requireComponent<engine::Image>().raycastTarget = false;
    object.addComponent<CoverFit>().aspect = aspect;
    return object;
}

// Returns the Image rather than the object, so the caller can recolour the rim directly. The inset
// of -3 makes it 6 units wider and taller than the card.
engine::Image& edge(engine::GameObject& card) {
    // Three pixels outside the card and two over its border: the frame's stroke is five.
    auto& rim = image(card, "Edge", Place::fill(-3.0f), art::icon(art::Icon::Frame)).requireComponent<engine::Image>();
    rim.raycastTarget = false;
    return rim;
}

engine::GameObject& label(engine::GameObject& parent, const std::string& name, const Place& where,
                          const std::string& text, float fontSize, engine::TextAlign align, engine::Color color) {
    engine::GameObject& object = element(parent, name, where);
    auto& words = object.addComponent<engine::Text>();
    words.text = text;
    words.fontSize = fontSize;
    words.align = align;
    words.color = color;
    return object;
}

engine::GameObject& button(engine::GameObject& parent, const std::string& name, const Place& where,
                           engine::SpriteRef sprite, std::function<void()> onClick) {
    engine::GameObject& object = image(parent, name, where, std::move(sprite));
    // The image's raycastTarget is left as it is, unlike in a decoration or a rim, since the
    // button needs the presses.
    object.addComponent<engine::Button>().bind(std::move(onClick));
    return object;
}

engine::GameObject& eventSystem(engine::Scene& scene) {
    engine::GameObject& object = scene.createObject("EventSystem");
    object.addComponent<engine::EventSystem>();
    return object;
}

engine::AudioSource& clickSound(engine::Scene& scene, const std::string& name, engine::GameObject* parent) {
    return sound(scene, name, art::Sound::Click, parent);
}

// Only attaches the clip; nothing is played here, and the caller starts the source it gets back.
engine::AudioSource& sound(engine::Scene& scene, const std::string& name, art::Sound which, engine::GameObject* parent) {
    engine::GameObject& object = scene.createObject(name, parent);
    auto& source = object.addComponent<engine::AudioSource>();
    source.clip = art::sound(which);
    return source;
}

}  // namespace huedrop::ui
