/*
 * Turns presses into colour changes of falling blocks. read() drops presses that went to a button
 * and finds the strip under each other one, toggle() moves the colour index in that column's
 * records, and paint() carries the index over to the mesh and particles. The index in the record
 * is what the break search compares, so it changes first and the picture follows.
 */
#include "play/ColumnTaps.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "play/ColumnsController.h"

#include <string>
#include <vector>

namespace huedrop {

void ColumnTaps::read() {
    if (engine::Time::timeScale() == 0) return;
    // As long as no event system is found, the search is repeated on each read and the raw presses
    // are used.
    if (!eventSystem_) {
        if (auto* events = field_.gameObject().scene().findComponent<engine::EventSystem>())
            eventSystem_ = events->handleAs<engine::EventSystem>(events);
    }
    const engine::Input& input = engine::Input::current();
    std::vector<engine::EventSystem::RoutedPress> presses;
    if (eventSystem_) {
        presses = eventSystem_->routedPresses(input);
    } else {
        // The empty selection means that no press is taken for a button's here.
        for (const engine::Input::PointerEvent& press : input.presses()) presses.push_back({press.pointer, press.at, {}});
    }
    // The strips follow the screen: a turn of the phone during play moves them.
    const int columns = field_.amountOfColumns;
    // columns is 2 or 3 here, because update() returns early for a refused level, so this never
    // divides by zero. A width of 1080 with three columns gives strips of 360.
    field_.areaSize = engine::Screen::width() / columns;
    const int areaSize = field_.areaSize;
    // Every finger's press is a tap of its own, each judged by the selection it made.
    for (const engine::EventSystem::RoutedPress& press : presses) {
        engine::GameObject* selected = press.selected.get();
        // A press that selected a button belongs to that button and must not recolour the column
        // behind it.
        if (selected && !selected->destroyed() && selected->getComponent<engine::Button>()) continue;
        const float x = press.at.x;
        for (int column = 0; column < columns; ++column) {
            // The left edge belongs to the strip and the right edge does not, so a press on a
            // border counts once: with strips of 360, x = 360 is column 1.
            if (x > -1 && float(column * areaSize) <= x && x < float((column + 1) * areaSize)) toggle(column);
        }
    }
}

void ColumnTaps::toggle(int column) {
    ColumnsController::BlockList& list = field_.objectsForColumn(column);
    const int colors = field_.amountOfColors;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ColumnsController::blockObject& record = *list[i];
        if (field_.isLanded(record)) continue;
        // A stone's index equals amountOfColors, just past the colours a tap can reach, so it is
        // passed over.
        if (record.Color >= colors) continue;
        // With three colours the index goes 0, 1, 2 and back to 0.
        record.Color = record.Color < colors - 1 ? record.Color + 1 : 0;
        paint(column, int(i));
        if (engine::EventLog::wants("recolor")) engine::EventLog::emit("recolor", {{"column", column}, {"color", record.Color}});
    }
}

void ColumnTaps::paint(int column, int block) {
    ColumnsController::BlockList& list = field_.objectsForColumn(column);
    if (block < 0 || block >= int(list.size())) {
        engine::Log::warning("recolour: column " + std::to_string(column) + " has no block " + std::to_string(block) +
                             " (it holds " + std::to_string(list.size()) + "); nothing painted");
        return;
    }
    ColumnsController::blockObject& record = *list[std::size_t(block)];
    // The index is used in both lists below, so it has to fit both.
    if (record.Color < 0 || record.Color >= int(field_.colors.size()) || record.Color >= int(field_.colorCodes.size())) {
        engine::Log::warning("recolour: column " + std::to_string(column) + " block " + std::to_string(block) +
                             " has colour " + std::to_string(record.Color) + ", which this level does not have; nothing painted");
        return;
    }
    const auto c = static_cast<std::size_t>(record.Color);
    engine::GameObject& object = *record.Type;
    object.requireComponent<engine::MeshRenderer>().material = field_.colors[c];
    // Children 0 and 1 are the effects that spawn() tints as well; keep the two places in step.
    object.child(0).requireComponent<engine::ParticleSystem>().startColor = field_.colorCodes[c];
    object.child(1).requireComponent<engine::ParticleSystem>().startColor = field_.colorCodes[c];
}

}  // namespace huedrop
