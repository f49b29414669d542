#pragma once

#include <optional>
#include <string>

namespace huedrop {

/// The "theme" record as every reader takes it. A stored value outside the
/// themes (a damaged or hand-edited file) would index past the backgrounds and
/// the carousel panels, so each reader mends it the same way and play goes on.
class ThemeRecord {
public:
    /// The themes there are: one per level group.
    static int count();
    /// The stored theme (fallback when there is none). A value outside 0 to
    /// themes - 1 is reported in words as reader's, replaced by the default
    /// theme and the default written back. None, with an error line, when
    /// themes < 1: there is no theme to show, and the record is left as it is.
    static std::optional<int> read(int fallback, int themes, const std::string& reader);
};

}  // namespace huedrop
