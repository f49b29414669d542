#include "scenes/GuideOverlay.h"

#include "engine/ui/Button.h"
#include "play/ColumnsController.h"
#include "scenes/Art.h"
#include "scenes/UiBuilder.h"
#include "screens/SceneLookup.h"

#include <string>

namespace huedrop {

namespace {

using ui::Place;

constexpr int guideSortingOrder = 150;  // over the play and its pause button, under the settings
// Dark enough that the column to tap is the one lit part of the field.
constexpr engine::Color dimColor{0.0f, 0.0f, 0.04f, 0.6f};
constexpr engine::Color stripColor{1.0f, 1.0f, 1.0f, 0.16f};

engine::GameObject& picture(engine::GameObject& parent, const std::string& name, const Place& where, engine::SpriteRef sprite,
                            engine::Color color = engine::Color::white()) {
    engine::GameObject& object = ui::image(parent, name, where, std::move(sprite), color);
    // The pictures are illustration only and must not catch presses meant for what lies behind
    // them.
    object.requireComponent<engine::Image>().raycastTarget = false;
    return object;
}

engine::RectTransform& dim(engine::GameObject& parent, const std::string& name) {
    // A press on the dimmed columns lands here and does nothing: only the lit column moves on.
    engine::GameObject& object = ui::image(parent, name, Place::fill(), art::icon(art::Icon::White), dimColor);
    return object.requireComponent<engine::RectTransform>();
}

// The hold: the other columns dimmed, the one to tap lit with a hand in it, and a
// card saying what the tap does, with the block's colour now and after it; the card
// sits between the hand and the play's own tap hints, clear of both.
void buildTapStep(engine::GameObject& step, FirstPlayGuide& guide, const engine::Handle<FirstPlayGuide>& handle) {
    guide.dimBefore = handleOf(dim(step, "DimBefore"));
    engine::GameObject& strip = ui::button(step, "Strip", Place::fill(), art::icon(art::Icon::White), [handle] {
        if (FirstPlayGuide* g = handle.get()) g->tapShownColumn();
    });
    strip.requireComponent<engine::Image>().color = stripColor;
    // The guide is played with a pointer on the field, not moved through by the keys.
    strip.requireComponent<engine::Button>().navigable = false;
    guide.strip = handleOf(strip.requireComponent<engine::RectTransform>());
    guide.dimAfter = handleOf(dim(step, "DimAfter"));

    engine::GameObject& pointer = ui::element(strip, "Pointer", Place::at(0.5f, 0.45f, {0.0f, 0.0f}, {120.0f, 120.0f}));
    guide.hand = picture(pointer, "Hand", Place::fill(), art::icon(art::Icon::Tap)).handle();

    engine::GameObject& card = picture(step, "Card", Place::at(0.5f, 0.66f, {0.0f, 0.0f}, {480.0f, 170.0f}),
                                       art::icon(art::Icon::Panel), art::cardColor);
    engine::GameObject& title =
        ui::label(card, "Title", Place::at(0.5f, 0.0f, {0.0f, 38.0f}, {440.0f, 44.0f}), "<b>Tap this column</b>", 32.0f);
    guide.tapTitle = handleOf(title.requireComponent<engine::Text>());
    ui::label(card, "Line", Place::at(0.5f, 0.0f, {0.0f, 82.0f}, {440.0f, 32.0f}), "Its block changes colour", 26.0f);
    const glm::vec2 swatch{40.0f, 40.0f};
    guide.fromColor = handleOf(picture(card, "From", Place::at(0.5f, 0.0f, {-56.0f, 132.0f}, swatch), art::icon(art::Icon::White))
                                   .requireComponent<engine::Image>());
    picture(card, "Arrow", Place::at(0.5f, 0.0f, {0.0f, 132.0f}, {36.0f, 36.0f}), art::icon(art::Icon::Next));
    guide.toColor = handleOf(picture(card, "To", Place::at(0.5f, 0.0f, {56.0f, 132.0f}, swatch), art::icon(art::Icon::White))
                                 .requireComponent<engine::Image>());
}

// While play runs: an opaque banner in the middle of the field, above the highest
// stack Level 1 can build, that lets every press through to the columns.
void buildBreakStep(engine::GameObject& step, FirstPlayGuide& guide) {
    engine::GameObject& banner = picture(step, "Banner", Place::at(0.5f, 0.5f, {0.0f, 40.0f}, {480.0f, 110.0f}),
                                         art::icon(art::Icon::Panel), art::cardColor);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& block = picture(banner, "Alike " + std::to_string(i + 1),
                                            Place::at(0.0f, 0.5f, {44.0f, 30.0f - 30.0f * float(i)}, {26.0f, 26.0f}),
                                            art::icon(art::Icon::White));
        guide.alike.push_back(handleOf(block.requireComponent<engine::Image>()));
    }
    ui::label(banner, "Title", Place::at(0.5f, 0.0f, {28.0f, 34.0f}, {400.0f, 40.0f}), "<b>Three alike break</b>", 30.0f);
    ui::label(banner, "Line", Place::at(0.5f, 0.0f, {28.0f, 76.0f}, {400.0f, 30.0f}), "Stack three of one colour", 26.0f);
}

}  // namespace

FirstPlayGuide::Field guideField(ColumnsController& columns) {
    const auto play = handleOf(columns);
    FirstPlayGuide::Field field;
    field.columns = [play] { return play ? play->amountOfColumns : 2; };
    field.colors = [play] { return play ? play->amountOfColors : 2; };
    field.fallingColor = [play](int column) {
        if (!play || column < 0 || column >= int(play->columns.size())) return -1;
        const ColumnsController::BlockList& list = play->objectsForColumn(column);
        if (list.empty() || !list.back()->Type || play->isLanded(*list.back())) return -1;
        const int color = list.back()->Color;
        return color >= 0 && color < play->amountOfColors ? color : -1;
    };
    field.colorCode = [play](int color) {
        if (!play || color < 0 || color >= int(play->colorCodes.size())) return engine::Color::white();
        return play->colorCodes[std::size_t(color)];
    };
    field.tap = [play](int column) {
        if (play) play->tapColumn(column);
    };
    field.broken = [play] { return play ? play->blocksBroken : 0; };
    field.over = [play] { return !play || play->gameover; };
    return field;
}

FirstPlayGuide& buildGuideOverlay(engine::Scene& scene, ColumnsController& columns) {
    // The page a card fits on every screen shape; the strips span the whole screen whatever its shape.
    engine::GameObject& canvas = ui::cardCanvas(scene, "Guide", guideSortingOrder);
    FirstPlayGuide& guide = canvas.addComponent<FirstPlayGuide>();
    const auto handle = handleOf(guide);
    guide.clickAudio = handleOf(ui::clickSound(scene, "clickAudio", &canvas));

    engine::GameObject& overlay = ui::element(canvas, "Overlay", Place::fill());
    engine::GameObject& tapStep = ui::element(overlay, "TapStep", Place::fill());
    buildTapStep(tapStep, guide, handle);
    engine::GameObject& breakStep = ui::element(overlay, "BreakStep", Place::fill());
    buildBreakStep(breakStep, guide);
    guide.tapStep = tapStep.handle();
    guide.breakStep = breakStep.handle();
    guide.overlay = overlay.handle();
    guide.field = guideField(columns);
    return guide;
}

}  // namespace huedrop
