/*
 * Sets up the play scene's interface pieces and connects them to the components that drive them.
 * buildPlayHud puts a PlayHud on an object of its own, gives it handles to the rules, the game
 * manager, the star meter and the banner, then adds a HintFade to each column layout's hints. The
 * GameManager and both column groups must exist before it runs. followScreenShape has to come
 * later, since it finds the meter and the counter's caption by name and takes their places here as
 * the upright layout.
 */
#include "scenes/PlayHudBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "play/HintFade.h"
#include "play/PlayHud.h"
#include "scenes/Art.h"
#include "scenes/UiBuilder.h"
#include "screens/SceneLookup.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"

#include <string>

namespace huedrop {

namespace {
using ui::Place;
// Captions a shade softer than the numbers, opaque so that they read the same on every plate.
const engine::Color soft = engine::Color::rgb255(214, 218, 232);

// A picture that never takes the pointer: the play field's taps go through it.
engine::GameObject& decor(engine::GameObject& parent, const std::string& name, const Place& where, engine::SpriteRef sprite,
                          engine::Color color = engine::Color::white()) {
    engine::GameObject& object = ui::image(parent, name, where, std::move(sprite), color);
    object.requireComponent<engine::Image>().raycastTarget = false;
    return object;
}

engine::GameObject& starMeter(engine::GameObject& canvas) {
    engine::GameObject& meter = ui::element(canvas, "StarMeter", Place::at(1.0f, 0.0f, {-91.0f, 54.0f}, {170.0f, 96.0f}));
    decor(meter, "Plate", Place::fill(), art::icon(art::Icon::Panel), art::cardColor);
    // The offset (k - 1) * 34 puts the first three slots at -34, 0 and 34, a row centred on the
    // meter; a different star count would need another offset.
    for (int k = 0; k < LevelCatalogue::maxStars; ++k) {
        const Place where = Place::at(0.5f, 0.0f, {float(k - 1) * 34.0f, 24.0f}, {26.0f, 26.0f});
        decor(meter, "Slot " + std::to_string(k + 1), where, art::icon(art::Icon::StarUnlit));
    }
    // A second pass over the same places, so that every lit star is a later sibling than the slots
    // and covers its own. All start inactive, which leaves the meter showing unlit slots.
    for (int k = 0; k < LevelCatalogue::maxStars; ++k) {
        const Place where = Place::at(0.5f, 0.0f, {float(k - 1) * 34.0f, 24.0f}, {26.0f, 26.0f});
        decor(meter, "Star " + std::to_string(k + 1), where, art::icon(art::Icon::StarLit)).setActive(false);
    }
    decor(meter, "Track", Place::at(0.5f, 0.0f, {0.0f, 50.0f}, {120.0f, 8.0f}), art::icon(art::Icon::White),
          engine::Color{0.0f, 0.0f, 0.0f, 0.25f});
    // Anchored at the track's left end, so it grows to the right.
    engine::GameObject& fill = decor(meter, "Fill", Place::at(0.5f, 0.0f, {-60.0f, 50.0f}, {0.0f, 8.0f}),
                                     art::icon(art::Icon::White), engine::Color::rgb255(255, 214, 90));
    // The position is that of the pivot, so with the pivot on the left edge x = -60 is where the
    // bar begins: half of the 120-wide track, left of centre. Its width starts at 0, so nothing
    // shows until it is widened.
    fill.requireComponent<engine::RectTransform>().pivot = {0.0f, 0.5f};
    ui::label(meter, "Caption", Place::at(0.5f, 0.0f, {0.0f, 72.0f}, {170.0f, 30.0f}), "", 16.0f, engine::TextAlign::Center, soft);
    return meter;
}
}  // namespace

void buildPlayHud(engine::GameObject& canvas, ColumnsController& columns, engine::Text& bestCaption) {
    engine::Scene& scene = canvas.scene();
    engine::GameObject& host = scene.createObject("PlayHud", &canvas);
    PlayHud& hud = host.addComponent<PlayHud>();
    hud.columns = handleOf(columns);
    hud.bestCaption = handleOf(bestCaption);
    hud.gameManager = handleOf(scene.require("GameManager").requireComponent<GameManager>());
    hud.counterCaption = handleOf(ui::label(canvas, "Counter Caption", Place::at(0.5f, 0.0f, {0.0f, 104.0f}, {166.0f, 30.0f}),
                                            "", 15.0f, engine::TextAlign::Center, soft)
                                      .requireComponent<engine::Text>());
    hud.starMeter = starMeter(canvas).handle();

    // Over the world and opaque: a block falling behind it is hidden for the
    // moment the banner shows rather than drawn across its words.
    engine::GameObject& banner = ui::element(canvas, "Level Banner", Place::at(0.5f, 0.42f, {0.0f, 0.0f}, {400.0f, 148.0f}));
    decor(banner, "Plate", Place::fill(), art::icon(art::Icon::Panel), art::cardColor);
    // The group hides the banner through its alpha while the object stays active. With raycasts
    // off for the whole group, the labels let taps through to the field as well, not just the
    // plate.
    auto& group = banner.addComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    hud.banner = handleOf(group);
    hud.bannerTitle = handleOf(
        ui::label(banner, "Title", Place::at(0.5f, 0.5f, {0.0f, -16.0f}, {380.0f, 80.0f}), "", 64.0f).requireComponent<engine::Text>());
    hud.bannerSubtitle = handleOf(ui::label(banner, "Subtitle", Place::at(0.5f, 0.5f, {0.0f, 44.0f}, {380.0f, 40.0f}), "", 22.0f,
                                            engine::TextAlign::Center, soft)
                                      .requireComponent<engine::Text>());

    // Both layouts get their own fade, whichever one the level uses. Each group must already be
    // under the canvas with a "Hints" child.
    for (const char* name : {"twoColumnsUI", "threeColumnsUI"}) {
        engine::GameObject& hints = requireChild(*canvas.findChild(name), "Hints");
        HintFade& fade = hints.addComponent<HintFade>();
        fade.columns = handleOf(columns);
        fade.hints = hints.handle();
    }
}

}  // namespace huedrop
