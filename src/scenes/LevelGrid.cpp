#include "scenes/LevelGrid.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "scenes/Art.h"
#include "scenes/UiBuilder.h"
#include "screens/SceneLookup.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"

#include <string>

namespace huedrop {

namespace {

constexpr float cell = 112.0f;    // a level button's edge
constexpr float stepX = 128.0f;   // column pitch
constexpr float stepY = 140.0f;   // row pitch
constexpr float gridTop = 170.0f; // centre of the first row below the panel's top
constexpr int columns = 4;

// The 1.5 centres a row of exactly four columns: column 0 is at x -192 and column 3 at 192. Row 2
// is at y 450. Changing the column count means changing this offset.
glm::vec2 cellCentre(int column, int row) {
    return {(float(column) - 1.5f) * stepX, gridTop + float(row) * stepY};
}

// The flag is applied to each star, not to the row, so the row stays active and single stars can
// be switched on.
void starRow(engine::GameObject& parent, const std::string& name, art::Icon icon, bool shown) {
    engine::GameObject& row = ui::element(parent, name, ui::Place::at(0.5f, 0.5f, {0.0f, 34.0f}, {96.0f, 28.0f}));
    for (int k = 0; k < 3; ++k)
        ui::image(row, "Star " + std::to_string(k + 1),
                  ui::Place::at(0.5f, 0.5f, {float(k - 1) * 30.0f, 0.0f}, {26.0f, 26.0f}), art::icon(icon))
            .setActive(shown);
}

void edgeOf(engine::Handle<MainController> controller, engine::GameObject& card, int group) {
    engine::Image& rim = ui::edge(card);
    if (MainController* menu = controller.get()) menu->cardEdges.push_back({handleOf(rim), group});
}

engine::GameObject& levelButton(engine::GameObject& panel, int group, int index, const ui::Place& where,
                                engine::Handle<MainController> controller, engine::Handle<MenuFeedback> feedback) {
    const std::string id = LevelCatalogue::levelId(group, index);
    // Opaque under the dimmed button, so nothing of the background shows through
    // a shut level; it takes the taps the shut button lets through.
    engine::GameObject& plate =
        ui::button(panel, MenuFeedback::plateName(index), where, art::icon(art::Icon::Panel), [feedback, group, index] {
            if (MenuFeedback* f = feedback.get()) f->lockedTapped(group, index);
        });
    plate.requireComponent<engine::Image>().color = engine::Color::rgb255(34, 62, 104);
    // On the plate, which shows whether the level is open or shut and shakes with it.
    edgeOf(controller, plate, group);
    engine::GameObject& button = ui::button(panel, "Level " + std::to_string(index + 1), where, art::icon(art::Icon::Button),
                                            [controller, id] {
                                                if (MainController* menu = controller.get()) menu->loadGame(id);
                                            });
    // A card whose level has a kept best play marks it; a press held on it watches that play.
    const glm::vec2 mark{-where.size.x * 0.5f + 20.0f, -where.size.y * 0.5f + 20.0f};
    engine::GameObject& watch =
        ui::image(button, "Watch Mark", ui::Place::at(0.5f, 0.5f, mark, {30.0f, 30.0f}), art::icon(art::Icon::Next));
    watch.requireComponent<engine::Image>().raycastTarget = false;
    watch.setActive(false);
    // Shut until the menu's star pass opens it.
    auto& group_ = button.addComponent<engine::CanvasGroup>();
    group_.alpha = 0.4f;
    group_.interactable = false;
    group_.blocksRaycasts = false;
    return button;
}

// Over the button's corner, at full strength whatever the button's dimming.
void lockBadge(engine::GameObject& panel, int index, const ui::Place& tile) {
    // Works from the tile's centre, so it suits both widths: a 112 tile puts the badge 38 right
    // and 36 up, the 240 wide endless tile 102 right and 36 up.
    const glm::vec2 corner = tile.position + glm::vec2(tile.size.x * 0.5f - 18.0f, -tile.size.y * 0.5f + 20.0f);
    // Attached to the panel, since a child of the button would share its group's alpha. It uses
    // the tile's anchor because the corner is measured from there, and it lets taps through to the
    // tile.
    ui::image(panel, MenuFeedback::badgeName(index), ui::Place::at(tile.anchorMin.x, tile.anchorMin.y, corner, {34.0f, 34.0f}),
              art::icon(art::Icon::Lock))
        .requireComponent<engine::Image>()
        .raycastTarget = false;
}

}  // namespace

engine::GameObject& buildThemePanel(engine::GameObject& carousel, int group, engine::Handle<MainController> controller,
                                    engine::Handle<MenuFeedback> feedback) {
    engine::GameObject& panel = ui::element(carousel, "Theme " + std::to_string(group + 1), ui::Place::fill());

    const int columnsInPlay = LevelCatalogue::cell(group, 0, LevelCatalogue::Columns);
    const int colours = LevelCatalogue::cell(group, 0, LevelCatalogue::Colors);
    engine::GameObject& heading =
        ui::image(panel, "Heading", ui::Place::at(0.5f, 0.0f, {0.0f, 54.0f}, {340.0f, 96.0f}), art::icon(art::Icon::Panel), art::labelPlate);
    heading.requireComponent<engine::Image>().raycastTarget = false;
    edgeOf(controller, heading, group);
    ui::label(panel, "Title", ui::Place::at(0.5f, 0.0f, {0.0f, 34.0f}, {480.0f, 48.0f}),
              "<b>WORLD " + std::to_string(group + 1) + "</b>", 36.0f);
    ui::label(panel, "Subtitle", ui::Place::at(0.5f, 0.0f, {0.0f, 73.0f}, {320.0f, 36.0f}),
              std::to_string(columnsInPlay) + " columns, " + std::to_string(colours) + " colours", 20.0f);

    const int endless = int(GameManager::LEVELS[std::size_t(group)].size()) - 1;
    for (int j = 0; j < endless; ++j) {
        const glm::vec2 centre = cellCentre(j % columns, j / columns);
        const ui::Place tile = ui::Place::at(0.5f, 0.0f, centre, {cell, cell});
        engine::GameObject& button = levelButton(panel, group, j, tile, controller, feedback);
        ui::label(button, "Number", ui::Place::at(0.5f, 0.5f, {0.0f, -12.0f}, {cell, 56.0f}),
                  "<b>" + std::to_string(j + 1) + "</b>", 44.0f);
        starRow(button, "Star Slots", art::Icon::StarUnlit, true);
        starRow(button, "Stars", art::Icon::StarLit, false);
        lockBadge(panel, j, tile);
    }

    // The endless level takes the two free cells of the last row.
    const glm::vec2 left = cellCentre(endless % columns, endless / columns);
    const glm::vec2 centre{left.x + stepX * 0.5f, left.y};
    const ui::Place wideTile = ui::Place::at(0.5f, 0.0f, centre, {cell + stepX, cell});
    engine::GameObject& infinite = levelButton(panel, group, endless, wideTile, controller, feedback);
    ui::label(infinite, "Title", ui::Place::at(0.5f, 0.5f, {0.0f, -28.0f}, {220.0f, 36.0f}), "<b>ENDLESS</b>", 28.0f);
    engine::GameObject& best = ui::element(infinite, "Highscore", ui::Place::at(0.5f, 0.5f, {0.0f, 22.0f}, {220.0f, 44.0f}));
    // The caption ends where the value begins, a gap between them, whatever the value's width.
    ui::label(best, "Value", ui::Place::at(0.5f, 0.5f, {70.0f, 0.0f}, {130.0f, 40.0f}), "", 28.0f, engine::TextAlign::Left);
    ui::label(best, "Caption", ui::Place::at(0.5f, 0.5f, {-50.0f, 0.0f}, {90.0f, 40.0f}), "BEST", 18.0f, engine::TextAlign::Right);
    best.setActive(false);
    // Until a best exists the tile still reads whole: this line stands where the best will.
    ui::label(infinite, "No Best", ui::Place::at(0.5f, 0.5f, {0.0f, 22.0f}, {220.0f, 40.0f}), "no best yet", 20.0f);
    lockBadge(panel, endless, wideTile);

    if (group > 0) {
        const float top = gridTop - cell * 0.5f - 12.0f;
        const float bottom = cellCentre(0, 2).y + cell * 0.5f + 12.0f;
        engine::GameObject& lock = ui::image(panel, "Unlock",
                                             ui::Place::at(0.5f, 0.0f, {0.0f, (top + bottom) * 0.5f}, {528.0f, bottom - top}),
                                             art::icon(art::Icon::Panel), engine::Color{0.09f, 0.09f, 0.19f, 0.96f});
        edgeOf(controller, lock, group);
        ui::image(lock, "Lock", ui::Place::at(0.5f, 0.5f, {0.0f, -40.0f}, {110.0f, 110.0f}), art::icon(art::Icon::Lock));
        const int needed = LevelCatalogue::cell(group, 0, LevelCatalogue::StarsToUnlock);
        ui::label(lock, "Requirement", ui::Place::at(0.5f, 0.5f, {0.0f, 60.0f}, {480.0f, 44.0f}),
                  "Collect <b>" + std::to_string(needed) + "</b> stars", 30.0f);
        // How far the player is: the menu writes it when it counts the stars.
        ui::label(lock, "Progress", ui::Place::at(0.5f, 0.5f, {0.0f, 114.0f}, {480.0f, 44.0f}), "", 30.0f);
    }
    return panel;
}

}  // namespace huedrop
