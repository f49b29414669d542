#pragma once

#include "engine/scene/Scene.h"
#include "play/BlockController.h"
#include "play/ColumnsController.h"
#include "support/GameHarness.h"

namespace huedrop::bench {

/// Lands the falling block of a column on its stack through its contact step, in that colour.
inline void land(test::GameHarness& h, ColumnsController& c, int column, int color) {
    h.scene().runSetups();
    auto& list = c.objectsForColumn(column);
    auto& record = *list.back();
    record.Color = color;
    const int below = int(list.size()) - 1;
    engine::GameObject& block = *record.Type;
    const glm::vec3 a = c.columns.at(std::size_t(column))->position();
    block.setPosition({a.x, 4.0f + 8.0f * float(below), a.z});
    engine::GameObject& other = below > 0 ? *list.at(std::size_t(below - 1))->Type : h.object("Floor");
    block.requireComponent<BlockController>().onCollisionEnter(other);
}

}  // namespace huedrop::bench
