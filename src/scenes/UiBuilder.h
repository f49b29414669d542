#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Art.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace huedrop::ui {

/// Where an element sits in its parent: anchors as fractions of the parent
/// rectangle ((0,0) top left, y down), position and size in reference pixels
/// of the 540x960 portrait canvas.
struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};

    /// A box of the given size whose centre is `position` away from the anchor point (ax, ay).
    static Place at(float ax, float ay, glm::vec2 position, glm::vec2 size);
    /// The whole parent, shrunk by `inset` on every side.
    static Place fill(float inset = 0.0f);
    /// A band across the parent between two heights (fractions), full width.
    static Place band(float top, float bottom);
};

/// A root canvas on the reference layout, drawn in sorting order.
engine::GameObject& canvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);
/// A root canvas for a card over a whole screen (the settings, the guide): laid out on a
/// 540x820 page, so that a card that tall fits every screen shape and spans a phone's width.
engine::GameObject& cardCanvas(engine::Scene& scene, const std::string& name, int sortingOrder);
/// A bare element: a rectangle the children are laid out in.
engine::GameObject& element(engine::GameObject& parent, const std::string& name, const Place& place);
/// An image; without a sprite it is a plain rectangle of the colour.
engine::GameObject& image(engine::GameObject& parent, const std::string& name, const Place& place,
                          engine::SpriteRef sprite, engine::Color color = engine::Color::white());
/// A full-screen decoration that keeps its shape: it covers its parent and is cropped, never stretched.
engine::GameObject& decoration(engine::GameObject& parent, const std::string& name, engine::SpriteRef sprite);
/// A rim round a card: its child "Edge", over its border and a few pixels outside
/// it, in a colour the menu sets for the background behind it (CardEdge).
engine::Image& edge(engine::GameObject& card);
/// A text label; "<b>" marks bold.
engine::GameObject& label(engine::GameObject& parent, const std::string& name, const Place& place,
                          const std::string& text, float fontSize,
                          engine::TextAlign align = engine::TextAlign::Center,
                          engine::Color color = engine::Color::white());
/// A button with a backing image, bound to the handler.
engine::GameObject& button(engine::GameObject& parent, const std::string& name, const Place& place,
                           engine::SpriteRef sprite, std::function<void()> onClick);
/// The scene's pointer router.
engine::GameObject& eventSystem(engine::Scene& scene);
/// An object with an audio source that plays the click sound.
engine::AudioSource& clickSound(engine::Scene& scene, const std::string& name, engine::GameObject* parent = nullptr);
/// An object with an audio source for one of the game's sounds.
engine::AudioSource& sound(engine::Scene& scene, const std::string& name, art::Sound which, engine::GameObject* parent = nullptr);

}  // namespace huedrop::ui
