/*
 * Compares the glyph switch with the look last applied on each frame and does nothing while they
 * agree. On a change, materials are exchanged between two parallel lists, both in the controller's
 * own slots and on the meshes of the blocks it lists.
 */
#include "play/GlyphSetting.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "shell/Settings.h"

#include <algorithm>

namespace huedrop {

void GlyphSetting::update() {
    const bool on = Settings::isOn(Settings::Switch::Glyphs);
    if (shown_ == int(on)) return;
    apply(on);
}

void GlyphSetting::apply(bool on) {
    const std::vector<engine::MaterialRef>& from = on ? plain : marked;
    const std::vector<engine::MaterialRef>& to = on ? marked : plain;
    // Looks are paired by position, so the material at from[2] becomes to[2]. One that is not in
    // from, or whose partner is missing or null, comes back unchanged.
    auto swapped = [&](const engine::MaterialRef& material) {
        const auto at = std::find(from.begin(), from.end(), material);
        const auto i = std::size_t(at - from.begin());
        return at != from.end() && i < to.size() && to[i] ? to[i] : material;
    };
    shown_ = int(on);
    if (!columns) return;
    for (engine::MaterialRef& material : columns->colors) material = swapped(material);
    for (engine::MaterialRef* material : {&columns->blueBlock, &columns->redBlock, &columns->yellowBlock, &columns->stoneBlock})
        *material = swapped(*material);
    for (int column = 0; column < int(columns->columns.size()); ++column)
        for (const auto& record : columns->objectsForColumn(column))
            if (engine::GameObject* block = record->Type.get())
                if (auto* mesh = block->getComponent<engine::MeshRenderer>()) mesh->material = swapped(mesh->material);
}

}  // namespace huedrop
