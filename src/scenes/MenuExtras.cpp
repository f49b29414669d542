/*
 * Builds three pieces of the menu under a given canvas: full-width rows for blending backgrounds,
 * one dot button per world, and a message box. Each builder creates its objects hidden or ready
 * for use, then stores handles to them in the component that drives them later, BackgroundBlend or
 * MenuFeedback. Both backgrounds must already carry an Image when the blend is built.
 */
#include "scenes/MenuExtras.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "scenes/Art.h"
#include "scenes/UiBuilder.h"
#include "screens/BackgroundBlend.h"
#include "screens/SceneLookup.h"

#include <string>

namespace huedrop {

namespace {
constexpr int blendRows = 64;  // fine enough that the rows read as a gradient

// Turns off the raycast target, so a press on the picture reaches whatever lies beneath it.
engine::GameObject& plain(engine::GameObject& parent, const std::string& name, const ui::Place& where, engine::SpriteRef sprite,
                          engine::Color color) {
    engine::GameObject& object = ui::image(parent, name, where, std::move(sprite), color);
    object.requireComponent<engine::Image>().raycastTarget = false;
    return object;
}
}  // namespace

void buildBackgroundBlend(engine::GameObject& canvas, engine::GameObject& background, engine::GameObject& previous) {
    engine::GameObject& rows = ui::element(canvas, "BG Blend", ui::Place::fill());
    for (int i = 0; i < blendRows; ++i) {
        // One row's bottom and the next row's top come from the same division, so no gap opens:
        // row 0 spans 0 to 0.015625 and row 1 starts at 0.015625.
        const float top = float(i) / blendRows, bottom = float(i + 1) / blendRows;
        plain(rows, "Row " + std::to_string(i + 1), ui::Place::band(top, bottom), art::icon(art::Icon::White), engine::Color::clear());
    }
    rows.setActive(false);
    // Sits on an object of its own, outside the rows, so switching the rows off does not switch
    // the component off.
    auto& blend = rows.scene().createObject("BackgroundBlend").addComponent<BackgroundBlend>();
    blend.background = handleOf(background.requireComponent<engine::Image>());
    blend.previous = handleOf(previous.requireComponent<engine::Image>());
    blend.bands = rows.handle();
    blend.backgroundGroup = handleOf(background.addComponent<engine::CanvasGroup>());
    blend.previousGroup = handleOf(previous.addComponent<engine::CanvasGroup>());
}

void buildPageDots(engine::GameObject& canvas, MenuFeedback& feedback, int worlds) {
    // Each dot is the mark of a button a thumb's width across, so the buttons sit a
    // thumb apart: 68 reference pixels are 49 points on a 390-point-wide phone.
    constexpr float pitch = 68.0f;
    engine::GameObject& dots =
        ui::element(canvas, "Page Dots", ui::Place::at(0.5f, 1.0f, {0.0f, -74.0f}, {pitch * float(worlds), pitch}));
    const auto feedbackHandle = handleOf(feedback);
    for (int i = 0; i < worlds; ++i) {
        // Centres the row on its parent whatever the count: four worlds give -102, -34, 34 and
        // 102.
        const float x = (float(i) - float(worlds - 1) * 0.5f) * pitch;
        engine::GameObject& dot = ui::button(dots, "Dot " + std::to_string(i + 1), ui::Place::at(0.5f, 0.5f, {x, 0.0f}, {pitch, pitch}),
                                             art::icon(art::Icon::White), [feedbackHandle, i] {
                                                 if (MenuFeedback* f = feedbackHandle.get()) f->dotTapped(i);
                                             });
        // The clear square is the press area; only the small mark inside it is seen.
        dot.requireComponent<engine::Image>().color = engine::Color::clear();
        // The keyboard turns the worlds with Left and Right already.
        dot.requireComponent<engine::Button>().navigable = false;
        plain(dot, "Mark", ui::Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {10.0f, 10.0f}), art::icon(art::Icon::Dot), engine::Color::white());
    }
    feedback.dots = dots.handle();
}

void buildToast(engine::GameObject& canvas, MenuFeedback& feedback) {
    engine::GameObject& toast = plain(canvas, "Toast", ui::Place::at(0.5f, 1.0f, {0.0f, -126.0f}, {300.0f, 50.0f}),
                                      art::icon(art::Icon::Panel), engine::Color{0.05f, 0.05f, 0.15f, 0.85f});
    auto& group = toast.addComponent<engine::CanvasGroup>();
    // Hidden by alpha while staying active. It reaches 7 units over the dot buttons' top edge (101
    // against 108 above the canvas bottom), so the group must let presses through, its text
    // included.
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    engine::GameObject& text = ui::label(toast, "Text", ui::Place::fill(), "", 24.0f);
    feedback.toast = handleOf(group);
    feedback.toastText = handleOf(text.requireComponent<engine::Text>());
}

}  // namespace huedrop
