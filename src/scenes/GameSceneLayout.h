#pragma once

/// World and interface sizes of the "Game" scene. All twelve blocks of a full
/// column, the goal marker and the highest spawn point stay on screen, and the
/// world is framed so that no block is drawn under the counter at the top.
namespace huedrop::gamelayout {

inline constexpr float blockEdge = 8.0f;
inline constexpr float floorTop = 0.0f;
inline constexpr float columnSpacing = 26.0f;  // two-column levels shift the anchors by half of it
// A full column (12 blocks) tops out at 96; the lowest spawn (anchor - 20 = 110)
// stays above a full stack plus one block, so a new block never starts inside the stack.
inline constexpr float anchorHeight = 130.0f;
inline constexpr float goalHeight = floorTop + 12 * blockEdge;
inline constexpr float highestBlockTop = anchorHeight + 20.0f + blockEdge / 2;  // 154
inline constexpr float cameraDistance = 100.0f;

// The interface is authored for 540 x 960 reference pixels.
inline constexpr float referenceWidth = 540.0f;
inline constexpr float referenceHeight = 960.0f;
inline constexpr float wideReferenceHeight = 720.0f;
// Portrait: the counter, the star meter and the pause button take a band this
// many reference pixels deep at the top; the world is framed below it.
inline constexpr float hudBand = 120.0f;

/// How the camera frames the world for a screen shape.
struct Framing {
    float height;  // the camera's y
    float size;    // its orthographic size (half the visible height at 9:16 and wider)
    bool wide;     // the interface goes beside the play field rather than above it
};

/// Screens at least as wide as they are tall put the counter and the meter
/// beside the field and give the field the whole height, down to just below
/// the floor's top; the spawn zone may reach a little past the top edge there,
/// as nothing is drawn above the field. Upright screens keep the band at the
/// top; taller ones than 9:16 see more of the world above and below (the floor
/// is deep enough to reach the bottom edge).
inline Framing framingFor(int width, int height) {
    const float aspect = height > 0 ? float(width) / float(height) : 9.0f / 16.0f;
    if (aspect >= 1.0f) {
        constexpr float bottom = floorTop - 4.0f, top = 150.0f;
        return {(top + bottom) / 2, (top - bottom) / 2, true};
    }
    constexpr float bottom = floorTop - 6.0f, top = highestBlockTop + 4.0f;
    // The world between bottom and top fills the screen below the band at 9:16.
    constexpr float visible = (top - bottom) / (1.0f - hudBand / referenceHeight);
    return {bottom + visible / 2, visible / 2, false};
}

}  // namespace huedrop::gamelayout
