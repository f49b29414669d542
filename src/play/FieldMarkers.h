#pragma once

namespace huedrop {

class ColumnsController;

/// The play field's markers: the tap hints' pulse and fade at the start of a
/// play, and the goal line that shows as a column nears the limit.
class FieldMarkers {
public:
    explicit FieldMarkers(ColumnsController& field) : field_(field) {}

    /// The per-frame step of both while playing.
    void update();

private:
    ColumnsController& field_;

    void hintsOpacity();
    void goalOpacity();
};

}  // namespace huedrop
