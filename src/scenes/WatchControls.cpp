#include "scenes/WatchControls.h"

#include "engine/ui/Image.h"
#include "scenes/Art.h"
#include "scenes/UiBuilder.h"

namespace huedrop {

namespace {
void notATarget(engine::GameObject& object) {
    if (auto* image = object.getComponent<engine::Image>()) image->raycastTarget = false;
}
}  // namespace

void buildWatchControls(engine::Scene& scene) {
    using ui::Place;
    // Above every other canvas of the scene, under the play's own counters and clear of the
    // columns' foot where the blocks pile up; 84 reference pixels stay a thumb tall on the smallest phone.
    engine::GameObject& canvas = ui::canvas(scene, "WatchControls", 1000);
    engine::GameObject& bar = ui::image(canvas, "Bar", Place::at(0.5f, 0.0f, {0.0f, 214.0f}, {540.0f, 124.0f}), nullptr,
                                        engine::Color{0.05f, 0.07f, 0.12f, 0.55f});
    notATarget(bar);
    ui::label(bar, "Caption", Place::at(0.5f, 0.0f, {0.0f, 14.0f}, {300.0f, 24.0f}), "<b>WATCHING THE BEST PLAY</b>", 16.0f);
    const struct {
        const char* name;
        float x;
        const char* text;
    } controls[] = {{"Pause", -170.0f, "<b>PAUSE</b>"}, {"Speed", 0.0f, "<b>2\u00D7</b>"}, {"Leave", 170.0f, "<b>LEAVE</b>"}};
    for (const auto& c : controls) {
        engine::GameObject& control =
            ui::image(canvas, c.name, Place::at(0.5f, 0.0f, {c.x, 222.0f}, {150.0f, 84.0f}), art::icon(art::Icon::Button));
        notATarget(control);
        ui::label(control, "Label", Place::fill(), c.text, 28.0f);
    }
}

}  // namespace huedrop
