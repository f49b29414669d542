#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "play/ColumnsController.h"

#include <vector>

namespace huedrop {

/// Puts the glyphs on the blocks or takes them off, by the player's "glyphs"
/// record. The scene picks the look when it builds the field; from then on this
/// follows the record every frame (also while paused), so a change from the
/// settings is on every block in play, falling or landed, by the next frame,
/// and on every block spawned later. Drawing only: no colour index, no event.
class GlyphSetting : public engine::Behaviour {
public:
    // Scene settings: each block look both ways, in the same order (blue, red, yellow, stone).
    engine::Handle<ColumnsController> columns;
    std::vector<engine::MaterialRef> plain;
    std::vector<engine::MaterialRef> marked;

    void update() override;

    /// Gives the controller's materials and every listed block the look with
    /// glyphs (on) or without. Materials that are neither look are left as they are.
    void apply(bool on);

private:
    int shown_ = -1;  // the look last applied: 1 glyphs, 0 plain, -1 none yet
};

}  // namespace huedrop
