#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Sprite.h"
#include "scenes/Art.h"

/// The makers behind the art cache: each call paints or synthesises afresh.
namespace huedrop::art::make {

engine::SpriteRef icon(Icon icon);
engine::SpriteRef background(int theme);
engine::SpriteRef decoration(int theme);
/// The blocks' marks in one picture, a square each, in the order of BlockColor.
inline constexpr int glyphSheetColumns = 4;
engine::SpriteRef glyphSheet();
engine::AudioClipRef sound(Sound sound);
/// A looping stereo track: 0 to 3 a world's, any other the menu's.
engine::AudioClipRef music(int track);
/// The results' fanfare for a count of stars (1 to 3), or the new best's.
engine::AudioClipRef fanfare(int stars, bool best);
/// The short cues: warning, star, the losing jingle and the menu's sounds.
engine::AudioClipRef cue(Sound sound);

}  // namespace huedrop::art::make
