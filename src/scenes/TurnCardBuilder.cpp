#include "scenes/TurnCardBuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "scenes/Art.h"
#include "scenes/UiBuilder.h"
#include "screens/SceneLookup.h"
#include "screens/TurnCard.h"

namespace huedrop {

void buildTurnCard(engine::Scene& scene, UIController* pause) {
    using ui::Place;
    // Over every other layer, the settings and the guide included; laid out on
    // a wide page, since it shows only on a wide screen.
    engine::GameObject& canvas = ui::canvas(scene, "Turn Card", 1000);
    auto& page = canvas.requireComponent<engine::Canvas>();
    page.referenceSize = {540.0f, 960.0f};
    page.wideReferenceSize = {960.0f, 540.0f};
    TurnCard& turn = canvas.addComponent<TurnCard>();

    // A button that does nothing over the whole screen: no press reaches what lies under the card.
    engine::GameObject& card = ui::button(canvas, "Card", Place::fill(), art::icon(art::Icon::White), [] {});
    card.requireComponent<engine::Image>().color = art::cardColor;
    // A phone on its side, then upright: what to do, without reading.
    const engine::Color outline = engine::Color::rgb255(226, 230, 242);
    ui::image(card, "Phone Wide", Place::at(0.5f, 0.5f, {-120.0f, -70.0f}, {150.0f, 84.0f}), art::icon(art::Icon::Panel), outline)
        .requireComponent<engine::Image>()
        .raycastTarget = false;
    ui::image(card, "Arrow", Place::at(0.5f, 0.5f, {0.0f, -70.0f}, {56.0f, 56.0f}), art::icon(art::Icon::Next))
        .requireComponent<engine::Image>()
        .raycastTarget = false;
    ui::image(card, "Phone Upright", Place::at(0.5f, 0.5f, {120.0f, -70.0f}, {84.0f, 150.0f}), art::icon(art::Icon::Panel), outline)
        .requireComponent<engine::Image>()
        .raycastTarget = false;
    ui::label(card, "Title", Place::at(0.5f, 0.5f, {0.0f, 70.0f}, {800.0f, 64.0f}), "<b>Turn your phone upright</b>", 44.0f);
    ui::label(card, "Line", Place::at(0.5f, 0.5f, {0.0f, 130.0f}, {800.0f, 40.0f}), "Huedrop is played holding the phone tall.", 26.0f,
              engine::TextAlign::Center, outline);
    card.setActive(false);

    turn.card = card.handle();
    if (pause) turn.pause = handleOf(*pause);
}

}  // namespace huedrop
