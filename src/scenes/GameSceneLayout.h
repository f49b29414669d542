#pragma once

/// World and interface sizes of the "Game" scene. The camera frames a 9:16
/// portrait screen: the floor, twelve landed blocks in every column, the goal
/// marker and the highest spawn point all stay in view.
namespace huedrop::gamelayout {

inline constexpr float blockEdge = 8.0f;
inline constexpr float floorTop = 0.0f;
inline constexpr float columnSpacing = 26.0f;  // two-column levels shift the anchors by half of it
// A full column (12 blocks) tops out at 96; the lowest spawn (anchor - 20 = 110)
// stays above a full stack plus one block, so a new block never starts inside the stack.
inline constexpr float anchorHeight = 130.0f;
inline constexpr float goalHeight = floorTop + 12 * blockEdge;
// Visible: y from -8 to 162 (highest block top 150 + 4), x within +-47.8 on 9:16.
inline constexpr float cameraHeight = 77.0f;
inline constexpr float cameraDistance = 100.0f;
inline constexpr float cameraSize = 85.0f;

// The interface is authored for 540 x 960 reference pixels.
inline constexpr float referenceWidth = 540.0f;
inline constexpr float referenceHeight = 960.0f;

}  // namespace huedrop::gamelayout
