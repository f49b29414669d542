#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "play/ColumnsController.h"

#include <cstdint>
#include <vector>

namespace huedrop {

/// Warns as a column nears the overflow: the column's glow and a glow on the
/// danger line pulse while it holds `warnAt` landed blocks or more, and a soft
/// sound marks each column's crossing. With reduced motion on the glows hold
/// steady instead of pulsing. Drawing and sound only.
class DangerWarning : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<ColumnsController> columns;
    std::vector<engine::Handle<engine::SpriteRenderer>> glows;  // one per anchor, kept behind its column
    engine::Handle<engine::SpriteRenderer> lineGlow;             // over the danger line
    engine::Handle<engine::AudioSource> warningAudio;
    int warnAt = 10;
    float peakAlpha = 0.55f;

    void update() override;

private:
    std::vector<bool> warned_;  // per column: the warning sounded since it last fell below warnAt
    // Per column: the glow and anchor last lined up, and their pose stamps then.
    struct LinedUp {
        const engine::GameObject* glow = nullptr;
        const engine::GameObject* anchor = nullptr;
        std::uint64_t glowStamp = 0, anchorStamp = 0;
    };
    std::vector<LinedUp> linedUp_;
    float time_ = 0;
};

}  // namespace huedrop
