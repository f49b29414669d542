/*
 * Assembles the statistics panel as a tree of UI objects: a canvas that carries a StatsController,
 * a full-screen backdrop and a card of texts. The two local helpers create the texts that start
 * out empty and return handles to them, and the builder stores those handles in the controller,
 * which is how it reaches them later. Everything on the card is placed from the card's centre with
 * y growing downwards, so its 780 units of height run from -390 to 390.
 */
#include "scenes/StatsPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "scenes/Art.h"
#include "scenes/UiBuilder.h"
#include "screens/SceneLookup.h"
#include "shell/LevelCatalogue.h"

#include <string>

namespace huedrop {

namespace {

using ui::Place;

constexpr int panelSortingOrder = 200;  // over the menu
constexpr int historyRows = 5;
const engine::Color captionColor = engine::Color::rgb255(190, 198, 226);

// A caption on the left of the card and its value on the right; the value's text.
engine::Handle<engine::Text> row(engine::GameObject& card, const std::string& caption, float y) {
    // The line is 420 wide and its two boxes meet without overlapping: the caption covers 0 to 260
    // from the left edge, the value the last 160.
    engine::GameObject& line = ui::element(card, caption, Place::at(0.5f, 0.5f, {0.0f, y}, {420.0f, 40.0f}));
    ui::label(line, "Caption", Place::at(0.0f, 0.5f, {130.0f, 0.0f}, {260.0f, 40.0f}), caption, 24.0f, engine::TextAlign::Left,
              captionColor);
    engine::GameObject& value =
        ui::label(line, "Value", Place::at(1.0f, 0.5f, {-80.0f, 0.0f}, {160.0f, 40.0f}), "", 26.0f, engine::TextAlign::Right);
    return handleOf(value.requireComponent<engine::Text>());
}

engine::Handle<engine::Text> line(engine::GameObject& card, const std::string& name, float y, float size) {
    engine::GameObject& text = ui::label(card, name, Place::at(0.5f, 0.5f, {0.0f, y}, {420.0f, 34.0f}), "", size);
    return handleOf(text.requireComponent<engine::Text>());
}

}  // namespace

StatsController& buildStatsPanel(engine::Scene& scene) {
    engine::GameObject& canvas = ui::cardCanvas(scene, "Statistics", panelSortingOrder);
    StatsController& controller = canvas.addComponent<StatsController>();
    // The close button's handler outlives this call, so it captures a handle and checks it on each
    // press instead of keeping a reference.
    const auto handle = handleOf(controller);
    controller.clickAudio = handleOf(ui::clickSound(scene, "clickAudio", &canvas));

    engine::GameObject& panel = ui::element(canvas, "Panel", Place::fill());
    // The empty handler is deliberate: the backdrop is a button so that it takes presses, not so
    // that it acts on them.
    engine::GameObject& backdrop = ui::button(panel, "Backdrop", Place::fill(), art::icon(art::Icon::White), [] {});
    backdrop.requireComponent<engine::Image>().color = {0.0f, 0.0f, 0.04f, 0.62f};
    backdrop.requireComponent<engine::Button>().navigable = false;
    engine::GameObject& card = ui::image(panel, "Card", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {480.0f, 780.0f}),
                                         art::icon(art::Icon::Panel), art::cardColor);
    // Centred on the card, narrow enough that the close button stays clear of it
    // where text is drawn larger than the layout (a wide screen).
    ui::label(card, "Title", Place::at(0.5f, 0.5f, {0.0f, -330.0f}, {260.0f, 60.0f}), "<b>STATISTICS</b>", 38.0f);
    engine::GameObject& close = ui::button(card, "CloseButton", Place::at(0.5f, 0.5f, {190.0f, -330.0f}, {72.0f, 72.0f}),
                                           art::icon(art::Icon::Button), [handle] {
                                               if (StatsController* c = handle.get()) c->close();
                                           });
    ui::image(close, "Icon", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {40.0f, 40.0f}), art::icon(art::Icon::Close));

    controller.plays = row(card, "Plays", -256.0f);
    controller.blocks = row(card, "Blocks broken", -214.0f);
    controller.timePlayed = row(card, "Time played", -172.0f);
    controller.streak = row(card, "Daily streak", -130.0f);
    controller.bestStreak = row(card, "Best streak", -88.0f);

    ui::label(card, "Stars Title", Place::at(0.5f, 0.5f, {0.0f, -34.0f}, {420.0f, 40.0f}), "<b>Stars</b>", 28.0f);
    // One line per entry of the level catalogue, pushed in order, so index g in the controller's
    // list is the object named "World g+1". Lines are 36 apart from y = 8: the fourth sits at 116
    // and ends at 133, above the history title's box, which starts at 148. A fifth, at 152, would
    // run into it.
    const int worlds = int(LevelCatalogue::table().size());
    for (int g = 0; g < worlds; ++g)
        controller.worlds.push_back(line(card, "World " + std::to_string(g + 1), 8.0f + 36.0f * float(g), 24.0f));

    // Five rows, 34 apart from y = 208, put the last at 344 with its lower edge at 361, inside the
    // card's 390. A larger historyRows has to be checked against that limit.
    ui::label(card, "History Title", Place::at(0.5f, 0.5f, {0.0f, 168.0f}, {420.0f, 40.0f}), "<b>Daily history</b>", 28.0f);
    for (int i = 0; i < historyRows; ++i)
        controller.history.push_back(line(card, "Day " + std::to_string(i + 1), 208.0f + 34.0f * float(i), 22.0f));

    // The controller and the click sound sit on the canvas, outside this element, so switching the
    // panel off does not switch them off too.
    controller.panel = panel.handle();
    return controller;
}

}  // namespace huedrop
