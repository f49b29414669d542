#include "scenes/PauseOverlay.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Art.h"
#include "scenes/SettingsPanel.h"
#include "scenes/UiBuilder.h"
#include "screens/FPS.h"
#include "screens/SceneLookup.h"
#include "screens/UIController.h"

#include <string>

namespace huedrop {

namespace {

using ui::Place;

// Takes the action as a pointer to a UIController method, so one helper serves every button here.
// The icon scales with the button at 55% of its size: a 150 unit button gets an icon of 82.5.
engine::GameObject& iconButton(engine::GameObject& parent, const std::string& name, const Place& where, art::Icon icon,
                               engine::Handle<UIController> controller, void (UIController::*action)()) {
    engine::GameObject& button = ui::button(parent, name, where, art::icon(art::Icon::Button), [controller, action] {
        // The handle yields null once the controller is gone, and the click is then ignored.
        if (UIController* c = controller.get()) (c->*action)();
    });
    ui::image(button, "Icon", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {where.size.x * 0.55f, where.size.y * 0.55f}),
              art::icon(icon));
    return button;
}

}  // namespace

UIController& buildPauseOverlay(engine::Scene& scene, engine::GameObject& canvas) {
    engine::GameObject& host = scene.createObject("UIController", &canvas);
    UIController& pause = host.addComponent<UIController>();
    const auto controller = handleOf(pause);
    pause.clickAudio = handleOf(ui::clickSound(scene, "clickAudio", &host));

    // Built hidden; the controller's set-up hides it anyway. The dim leaves the
    // field in sight but quiet; the card under the title and the buttons is
    // opaque, so no block shows through it or beside a button. The buttons stay
    // the panel's own children (their paths are what scripts click), drawn after the card.
    engine::GameObject& panel =
        ui::image(canvas, "pausePanel", Place::fill(), art::icon(art::Icon::White), engine::Color{0.0f, 0.0f, 0.0f, 0.72f});
    ui::image(panel, "Card", Place::at(0.5f, 0.5f, {0.0f, 40.0f}, {400.0f, 620.0f}), art::icon(art::Icon::Panel), art::cardColor)
        .requireComponent<engine::Image>()
        .raycastTarget = false;
    ui::label(panel, "Title", Place::at(0.5f, 0.5f, {0.0f, -190.0f}, {360.0f, 80.0f}), "<b>PAUSED</b>", 60.0f);
    iconButton(panel, "ResumeButton", Place::at(0.5f, 0.5f, {0.0f, -40.0f}, {150.0f, 150.0f}), art::Icon::Next, controller,
               &UIController::pauseGame);
    iconButton(panel, "RestartButton", Place::at(0.5f, 0.5f, {-90.0f, 130.0f}, {120.0f, 120.0f}), art::Icon::Restart,
               controller, &UIController::loadRestart);
    iconButton(panel, "MenuButton", Place::at(0.5f, 0.5f, {90.0f, 130.0f}, {120.0f, 120.0f}), art::Icon::Menu, controller,
               &UIController::loadMain);
    iconButton(panel, "SettingsButton", Place::at(0.5f, 0.5f, {0.0f, 270.0f}, {96.0f, 96.0f}), art::Icon::Gear, controller,
               &UIController::openSettings);
    panel.setActive(false);
    pause.pausePanel = panel.handle();

    // After the overlay, so it stays on top of it and also resumes. Top left:
    // the score holds the middle and the best score the right of the top edge.
    iconButton(canvas, "PauseButton", Place::at(0.0f, 0.0f, {52.0f, 52.0f}, {76.0f, 76.0f}), art::Icon::Pause, controller,
               &UIController::pauseGame);

    // Small and quiet in the corner: it is there for whoever asks, not for the play.
    ui::image(canvas, "FPS Plate", Place::at(0.0f, 1.0f, {40.0f, -17.0f}, {60.0f, 30.0f}), art::icon(art::Icon::Panel), art::labelPlate)
        .requireComponent<engine::Image>()
        .raycastTarget = false;
    engine::GameObject& counter = ui::label(canvas, "FPS", Place::at(0.0f, 1.0f, {40.0f, -17.0f}, {50.0f, 26.0f}), "", 16.0f,
                                            engine::TextAlign::Center, engine::Color::rgb255(190, 194, 210));
    FPS& fps = counter.addComponent<FPS>();
    fps.txtFps = handleOf(counter.requireComponent<engine::Text>());

    SettingsController& settings = buildSettingsPanel(scene);
    settings.onProgressReset = [controller] {
        if (UIController* c = controller.get()) c->loadMain();
    };
    pause.settings = handleOf(settings);
    return pause;
}

}  // namespace huedrop
