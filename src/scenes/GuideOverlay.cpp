/*
 * Builds the first-play guide as a stack of pages on one card, with a dot per page, a dimmed
 * backdrop and a NEXT button. Backdrop and button share one callback, which passes the press to
 * FirstPlayGuide::advance. The guide component sits on the canvas while all it shows hangs under
 * the Overlay child, so the overlay can be switched off without the component. Steps and dots are
 * handed over in the same order, so an index means the same page in both lists.
 */
#include "scenes/GuideOverlay.h"

#include "engine/ui/Button.h"
#include "scenes/Art.h"
#include "scenes/UiBuilder.h"
#include "screens/SceneLookup.h"

#include <array>
#include <string>

namespace huedrop {

namespace {

using ui::Place;

constexpr int guideSortingOrder = 150;  // over the play and its pause button, under the settings
using art::actionColor;
using art::cardColor;

// Taken from the block material itself, so the pictures follow the palette used in play.
engine::Color blockColor(art::BlockColor which) { return art::material(which)->color; }

engine::GameObject& picture(engine::GameObject& parent, const std::string& name, const Place& where, engine::SpriteRef sprite,
                            engine::Color color = engine::Color::white()) {
    engine::GameObject& object = ui::image(parent, name, where, std::move(sprite), color);
    // The pictures are illustration only and must not catch presses meant for what lies behind
    // them.
    object.requireComponent<engine::Image>().raycastTarget = false;
    return object;
}

// The position is measured from the centre of the parent, with y growing downwards. A plain white
// square is tinted to the block's colour.
engine::GameObject& block(engine::GameObject& parent, const std::string& name, glm::vec2 at, art::BlockColor color) {
    return picture(parent, name, Place::at(0.5f, 0.5f, at, {46.0f, 46.0f}), art::icon(art::Icon::White), blockColor(color));
}

// A step: its picture above a title and two lines of text.
engine::GameObject& step(engine::GameObject& card, int index, const std::string& title, const std::string& line1,
                         const std::string& line2) {
    // Every page fills the card, so pages lie on top of one another and are readable only one at a
    // time.
    engine::GameObject& page = ui::element(card, "Step " + std::to_string(index + 1), Place::fill());
    // The drawing is added later by looking this child up by name; renaming it here means changing
    // the lookups in buildGuideOverlay.
    ui::element(page, "Picture", Place::at(0.5f, 0.5f, {0.0f, -100.0f}, {360.0f, 150.0f}));
    ui::label(page, "Title", Place::at(0.5f, 0.5f, {0.0f, 20.0f}, {420.0f, 48.0f}), "<b>" + title + "</b>", 32.0f);
    ui::label(page, "Line 1", Place::at(0.5f, 0.5f, {0.0f, 72.0f}, {420.0f, 34.0f}), line1, 23.0f);
    ui::label(page, "Line 2", Place::at(0.5f, 0.5f, {0.0f, 108.0f}, {420.0f, 34.0f}), line2, 23.0f);
    return page;
}

// The same column before and after a tap, read from left to right. The tap mark's top edge is at y
// 14, 11 below the block's lower edge at 3.
void tapPicture(engine::GameObject& art) {
    block(art, "Before", {-90.0f, -20.0f}, art::BlockColor::Blue);
    picture(art, "Arrow", Place::at(0.5f, 0.5f, {0.0f, -20.0f}, {44.0f, 44.0f}), art::icon(art::Icon::Next));
    block(art, "After", {90.0f, -20.0f}, art::BlockColor::Red);
    picture(art, "Tap", Place::at(0.5f, 0.5f, {-90.0f, 46.0f}, {64.0f, 64.0f}), art::icon(art::Icon::Tap));
}

void breakPicture(engine::GameObject& art) {
    // The centres fall at y 50, 2 and -46, from the bottom up; a pitch of 48 for blocks of 46
    // leaves a gap of 2.
    for (int i = 0; i < 3; ++i) block(art, "Block " + std::to_string(i + 1), {-40.0f, 50.0f - 48.0f * float(i)}, art::BlockColor::Red);
    picture(art, "Burst", Place::at(0.5f, 0.5f, {50.0f, 0.0f}, {80.0f, 80.0f}), art::icon(art::Icon::StarLit));
}

// The 12 is sample text, not a level's count. The right stack stays just under the line: its top
// edge is at 2 - 23 = -21, while the line's lower edge is at -26.
void countPicture(engine::GameObject& art) {
    ui::label(art, "Count", Place::at(0.5f, 0.5f, {-110.0f, -10.0f}, {110.0f, 90.0f}), "<b>12</b>", 64.0f);
    picture(art, "Line", Place::at(0.5f, 0.5f, {70.0f, -30.0f}, {200.0f, 8.0f}), art::icon(art::Icon::Goal));
    block(art, "Low", {40.0f, 50.0f}, art::BlockColor::Blue);
    block(art, "High", {100.0f, 50.0f}, art::BlockColor::Yellow);
    block(art, "Higher", {100.0f, 2.0f}, art::BlockColor::Red);
}

}  // namespace

FirstPlayGuide& buildGuideOverlay(engine::Scene& scene) {
    engine::GameObject& canvas = ui::cardCanvas(scene, "Guide", guideSortingOrder);
    FirstPlayGuide& guide = canvas.addComponent<FirstPlayGuide>();
    const auto handle = handleOf(guide);
    // Captured as a handle and resolved on each press, so a press does nothing once the guide is
    // gone.
    auto advance = [handle] {
        if (FirstPlayGuide* g = handle.get()) g->advance();
    };
    guide.clickAudio = handleOf(ui::clickSound(scene, "clickAudio", &canvas));

    engine::GameObject& overlay = ui::element(canvas, "Overlay", Place::fill());
    // Created before the card and the button so that it lies behind them and takes the presses
    // beside them.
    engine::GameObject& backdrop = ui::button(overlay, "Backdrop", Place::fill(), art::icon(art::Icon::White), advance);
    backdrop.requireComponent<engine::Image>().color = {0.0f, 0.0f, 0.04f, 0.55f};
    // Kept out of keyboard focus for the same reason as the NEXT button below.
    backdrop.requireComponent<engine::Button>().navigable = false;

    engine::GameObject& card = ui::image(overlay, "Card", Place::at(0.5f, 0.5f, {0.0f, -50.0f}, {480.0f, 420.0f}),
                                         art::icon(art::Icon::Panel), cardColor);
    // A braced list is evaluated from left to right, so the pages are created in reading order.
    const std::array<engine::GameObject*, 3> pages{
        &step(card, 0, "Tap a column", "The falling block in it", "changes colour."),
        &step(card, 1, "Three of a colour break", "Land a block on two of", "its colour: all three break."),
        &step(card, 2, "Count and danger line", "The top number: blocks to come.", "Keep every stack under the line."),
    };
    tapPicture(requireChild(*pages[0], "Picture"));
    breakPicture(requireChild(*pages[1], "Picture"));
    countPicture(requireChild(*pages[2], "Picture"));
    // This order is the order of the steps.
    for (engine::GameObject* page : pages) guide.steps.push_back(page->handle());

    engine::GameObject& dots = ui::element(card, "Dots", Place::at(0.5f, 1.0f, {0.0f, -26.0f}, {120.0f, 20.0f}));
    // The number of dots follows the pages, but the offset i - 1 centres a row of three: x = -28,
    // 0, 28. Another page needs a new offset.
    for (int i = 0; i < int(pages.size()); ++i) {
        engine::GameObject& dot =
            picture(dots, "Dot " + std::to_string(i + 1), Place::at(0.5f, 0.5f, {float(i - 1) * 28.0f, 0.0f}, {14.0f, 14.0f}),
                    art::icon(art::Icon::Dot));
        guide.dots.push_back(handleOf(dot.requireComponent<engine::Image>()));
    }

    // Belongs to the overlay, not the card: the card ends at y -50 + 210 = 160 and the button
    // starts at 190.
    engine::GameObject& next = ui::button(overlay, "NextButton", Place::at(0.5f, 0.5f, {0.0f, 230.0f}, {240.0f, 80.0f}),
                                          art::icon(art::Icon::Panel), advance);
    next.requireComponent<engine::Image>().color = actionColor;
    // The guide reads the keys itself: a focused button would take Enter a second time.
    next.requireComponent<engine::Button>().navigable = false;
    engine::GameObject& label = ui::label(next, "Label", Place::fill(8.0f), "<b>NEXT</b>", 30.0f);
    // The guide gets the text itself, so the wording can change from step to step.
    guide.nextLabel = handleOf(label.requireComponent<engine::Text>());

    guide.overlay = overlay.handle();
    return guide;
}

}  // namespace huedrop
