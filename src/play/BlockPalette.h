#pragma once

#include "engine/core/Color.h"

/// The body colours of the blocks, by colour index (blue, red, yellow) and the
/// stone's; the materials and the effect colours both take them from here.
/// Chosen so that every two of them stay apart to a player with any of the
/// three colour-vision deficiencies, not only to full colour vision: the red
/// leans to raspberry and the stone is a dark warm grey, which a red-blind eye
/// no longer sees as the same dark grey.
namespace huedrop::BlockPalette {

inline constexpr engine::Color blue = engine::Color::rgb255(121, 168, 225);
inline constexpr engine::Color red = engine::Color::rgb255(200, 54, 124);
inline constexpr engine::Color yellow = engine::Color::rgb255(244, 160, 79);
inline constexpr engine::Color stone = engine::Color::rgb255(66, 58, 50);

}  // namespace huedrop::BlockPalette
