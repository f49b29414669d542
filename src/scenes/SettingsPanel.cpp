/*
 * Builds the settings card and the reset question, and binds their controls to one
 * SettingsController on the canvas. The helpers make the dim layers, text buttons and switch rows,
 * while buildSettingsPanel places them and fills in the controller's handles. Clicks go through a
 * handle to the controller, which is looked up at each press. Offsets grow downwards from the
 * card's centre, and later siblings lie over earlier ones, so the order of creation matters.
 */
#include "scenes/SettingsPanel.h"

#include "engine/ui/Button.h"
#include "scenes/Art.h"
#include "scenes/UiBuilder.h"
#include "screens/SceneLookup.h"

#include <string>

namespace huedrop {

namespace {

using ui::Place;
using Switch = Settings::Switch;

constexpr int panelSortingOrder = 200;  // over the menu, the play and the pause overlay
using art::actionColor;
using art::cardColor;
const engine::Color dangerColor = engine::Color::rgb255(170, 40, 50);

// Binds a click to a method of the controller, for as long as it lives.
std::function<void()> call(engine::Handle<SettingsController> controller, void (SettingsController::*action)()) {
    return [controller, action] {
        if (SettingsController* c = controller.get()) (c->*action)();
    };
}

// A full-screen dim layer that takes every press that misses the controls on it.
engine::GameObject& backdrop(engine::GameObject& parent, const std::string& name, float alpha) {
    // The empty handler is deliberate: the layer is a button only so that it catches the press,
    // and pressing the dim area does not close anything.
    engine::GameObject& layer = ui::button(parent, name, Place::fill(), art::icon(art::Icon::White), [] {});
    layer.requireComponent<engine::Image>().color = {0.0f, 0.0f, 0.04f, alpha};
    // Keeps navigation between controls from stopping on a layer that does nothing.
    layer.requireComponent<engine::Button>().navigable = false;
    return layer;
}

// The text is placed inside bold tags, so any markup in it would be read as markup too. The
// button's colour tints the panel sprite.
engine::GameObject& textButton(engine::GameObject& parent, const std::string& name, const Place& where, const std::string& text,
                               engine::Color color, std::function<void()> onClick) {
    engine::GameObject& button = ui::button(parent, name, where, art::icon(art::Icon::Panel), std::move(onClick));
    button.requireComponent<engine::Image>().color = color;
    ui::label(button, "Label", Place::fill(8.0f), "<b>" + text + "</b>", 26.0f);
    return button;
}

// Adds one labelled switch and registers its parts with the controller. The text serves as both
// the row's object name and its caption. The row is returned so that a caller can add to it, as
// the vibration row does with its note.
engine::GameObject& switchRow(engine::GameObject& card, SettingsController& controller, Switch which, const std::string& text, float y) {
    const auto handle = handleOf(controller);
    engine::GameObject& row = ui::element(card, text, Place::at(0.5f, 0.5f, {0.0f, y}, {440.0f, 72.0f}));
    // Must stay the row's first child: buildSettingsPanel fetches the vibration label with
    // child(0).
    ui::label(row, "Label", Place::at(0.0f, 0.5f, {150.0f, 0.0f}, {290.0f, 60.0f}), text, 28.0f, engine::TextAlign::Left);
    // 68 reference pixels tall: a thumb's 44 points on a phone 360 points wide.
    engine::GameObject& track = ui::button(row, "Switch", Place::at(1.0f, 0.5f, {-64.0f, 0.0f}, {124.0f, 68.0f}),
                                           art::icon(art::Icon::Panel), [handle, which] {
                                               if (SettingsController* c = handle.get()) c->toggle(which);
                                           });
    // Starts at the left end, using the controller's own travel distance so that the two agree.
    // The track is 124 wide and the knob 46, so a travel of up to 39 keeps the knob inside it.
    engine::GameObject& knob = ui::image(track, "Knob", Place::at(0.5f, 0.5f, {-controller.knobTravel, 0.0f}, {46.0f, 46.0f}),
                                         art::icon(art::Icon::Dot));
    // Without this the knob could take a press meant for the track's button beneath it.
    knob.requireComponent<engine::Image>().raycastTarget = false;
    // Covers 1 to 59 right of the track's centre, the half that the knob leaves free in its
    // starting position.
    engine::GameObject& state = ui::label(track, "State", Place::at(0.5f, 0.5f, {30.0f, 0.0f}, {58.0f, 44.0f}), "", 22.0f);
    // Keyed by the switch, so a second row for the same one would replace these handles and leave
    // the first row's parts unregistered.
    controller.switches[which] = {handleOf(track.requireComponent<engine::Image>()),
                                  handleOf(knob.requireComponent<engine::RectTransform>()),
                                  handleOf(state.requireComponent<engine::Text>())};
    return row;
}

}  // namespace

SettingsController& buildSettingsPanel(engine::Scene& scene) {
    engine::GameObject& canvas = ui::cardCanvas(scene, "Settings", panelSortingOrder);
    SettingsController& controller = canvas.addComponent<SettingsController>();
    const auto handle = handleOf(controller);
    controller.clickAudio = handleOf(ui::clickSound(scene, "clickAudio", &canvas));

    // The controller sits on the canvas, outside this panel, so the panel can be switched off
    // without deactivating the controller's own object.
    engine::GameObject& panel = ui::element(canvas, "Panel", Place::fill());
    backdrop(panel, "Backdrop", 0.62f);
    engine::GameObject& card = ui::image(panel, "Card", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {480.0f, 780.0f}),
                                         art::icon(art::Icon::Panel), cardColor);
    // Centred on the card, narrow enough that the close button stays clear of it
    // where text is drawn larger than the layout (a wide screen).
    ui::label(card, "Title", Place::at(0.5f, 0.5f, {0.0f, -330.0f}, {260.0f, 60.0f}), "<b>SETTINGS</b>", 40.0f);
    // Spans 154 to 226 from the centre: 24 clear of the title's edge at 130 and 14 inside the
    // card's edge at 240.
    engine::GameObject& close = ui::button(card, "CloseButton", Place::at(0.5f, 0.5f, {190.0f, -330.0f}, {72.0f, 72.0f}),
                                           art::icon(art::Icon::Button), call(handle, &SettingsController::close));
    ui::image(close, "Icon", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {40.0f, 40.0f}), art::icon(art::Icon::Close));

    // Rows are 84 apart and 72 tall, which leaves 12 between them; a new row at the same pace
    // would sit at 182 and run into the guide button, whose top is at 156.
    switchRow(card, controller, Switch::Music, "Music", -238.0f);
    switchRow(card, controller, Switch::Sounds, "Sound effects", -154.0f);
    switchRow(card, controller, Switch::Glyphs, "Shapes on blocks", -70.0f);
    switchRow(card, controller, Switch::ReducedMotion, "Reduced motion", 14.0f);
    engine::GameObject& vibration = switchRow(card, controller, Switch::Vibration, "Vibration", 98.0f);
    // Under the word, where the device has nothing to vibrate.
    engine::GameObject& missing = ui::label(vibration, "Note", Place::at(0.0f, 0.5f, {150.0f, 22.0f}, {290.0f, 30.0f}), "", 22.0f,
                                            engine::TextAlign::Left);
    controller.vibrationNote = handleOf(missing.requireComponent<engine::Text>());
    // The note's box overlaps the lower part of the label's, so the controller also gets the
    // label's rectangle and can move the word to make room.
    controller.vibrationLabel = handleOf(vibration.child(0).requireComponent<engine::RectTransform>());

    textButton(card, "GuideButton", Place::at(0.5f, 0.5f, {0.0f, 190.0f}, {400.0f, 68.0f}), "Show the guide again", actionColor,
               call(handle, &SettingsController::showGuideAgain));
    // Starts empty in a strip kept for it: it takes up 229 to 263, between the guide button's end
    // at 224 and the reset button's start at 268, so text appearing there moves nothing.
    engine::GameObject& note = ui::label(card, "GuideNote", Place::at(0.5f, 0.5f, {0.0f, 246.0f}, {420.0f, 34.0f}), "", 20.0f);
    controller.guideNote = handleOf(note.requireComponent<engine::Text>());
    // Bound to askReset; only the question's own ConfirmButton is bound to confirmReset.
    textButton(card, "ResetButton", Place::at(0.5f, 0.5f, {0.0f, 306.0f}, {400.0f, 76.0f}), "Reset progress", dangerColor,
               call(handle, &SettingsController::askReset));

    // A child of the panel rather than of the card, and created after it, so its backdrop covers
    // the whole card and keeps presses from the switches while the question is up. Switching the
    // panel off hides the question with it.
    engine::GameObject& question = ui::element(panel, "Confirmation", Place::fill());
    backdrop(question, "Backdrop", 0.55f);
    engine::GameObject& box = ui::image(question, "Card", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {460.0f, 380.0f}),
                                        art::icon(art::Icon::Panel), cardColor);
    ui::label(box, "Title", Place::at(0.5f, 0.5f, {0.0f, -120.0f}, {420.0f, 50.0f}), "<b>Reset all progress?</b>", 32.0f);
    ui::label(box, "Line 1", Place::at(0.5f, 0.5f, {0.0f, -50.0f}, {420.0f, 34.0f}), "Bests and stars are cleared.", 22.0f);
    ui::label(box, "Line 2", Place::at(0.5f, 0.5f, {0.0f, -14.0f}, {420.0f, 34.0f}), "Settings stay as they are.", 22.0f);
    // The two buttons mirror each other at 104 either side of the centre; at 184 wide each, that
    // leaves a gap of 24 between Cancel and Reset.
    textButton(box, "CancelButton", Place::at(0.5f, 0.5f, {-104.0f, 110.0f}, {184.0f, 80.0f}), "Cancel", actionColor,
               call(handle, &SettingsController::cancelReset));
    textButton(box, "ConfirmButton", Place::at(0.5f, 0.5f, {104.0f, 110.0f}, {184.0f, 80.0f}), "Reset", dangerColor,
               call(handle, &SettingsController::confirmReset));

    // Separate handles for the two layers let the controller show or hide the question while the
    // card stays as it is.
    controller.panel = panel.handle();
    controller.confirmation = question.handle();
    return controller;
}

}  // namespace huedrop
