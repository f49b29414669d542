#pragma once

#include "engine/scene/Handle.h"
#include "play/ColumnsController.h"
#include "play/GlyphSetting.h"
#include "shell/Settings.h"

#include <functional>

namespace huedrop {

/// How a play answers a switch flipped on the pause overlay's settings: the
/// blocks in play change look and the music stops or starts at once.
class PlaySettingsReaction {
public:
    engine::Handle<ColumnsController> columns;
    engine::Handle<GlyphSetting> glyphs;

    /// Follows one switch; does nothing once the play field is gone.
    void operator()(Settings::Switch which, bool on) const;
    /// This reaction as the settings panel's change callback.
    std::function<void(Settings::Switch, bool)> callback() const;
};

}  // namespace huedrop
