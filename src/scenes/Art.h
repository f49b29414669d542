#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Sprite.h"
#include "engine/render/Material.h"

#include <cstddef>
#include <vector>

namespace huedrop {

/// Every picture, material and sound of the game, made by code once at
/// start-up and shared by the scenes.
namespace art {

enum class Icon {
    StarLit, StarUnlit, Lock, MusicOn, MusicOff, Pause, Restart, Menu, Next, Tap, Goal, Panel, Button, Dot, Glow, Puff, Gear, Close,
    Frame,  // the outline of a panel, drawn round a card so that its shape stands out from the background
    White  // last: the fallback
};
enum class BlockColor { Blue, Red, Yellow, Stone };
/// Music is the first world's track; Win the fanfare of one star.
enum class Sound {
    Land, Break, Click, Music, Warning, Star, Win, Lose, Page, Locked,
    MenuMusic, Music2, Music3, Music4, WinTwoStars, WinThreeStars, NewBest
};
inline constexpr int soundCount = int(Sound::NewBest) + 1;
/// The volumes the scenes play their music and fanfares at: the levels of the
/// clips themselves are matched by loudness, so one volume serves every track.
inline constexpr float musicVolume = 0.8f;
inline constexpr float fanfareVolume = 1.0f;
/// The track of a world's theme (0 to 3; any other is the first world's).
Sound musicOf(int theme);
/// The results' fanfare: one that grows with the stars (1 to 3), another for a new best.
Sound fanfareOf(int stars, bool newBest);

/// Behind labels over a background or a picture: dark enough that white text on it
/// stands out at least 4.5:1 over the lightest of the four themes.
inline constexpr engine::Color labelPlate = engine::Color::rgb255(16, 18, 44, 204);

/// The cards of the settings and the guide, opaque, and their plain action buttons.
inline constexpr engine::Color cardColor = engine::Color::rgb255(20, 22, 52);
inline constexpr engine::Color actionColor = engine::Color::rgb255(38, 84, 160);

/// The background of a theme (0 to 3).
engine::SpriteRef background(int theme);
/// One background per theme, plus a fifth entry (theme 0 again) as the scenes' list holds five.
std::vector<engine::SpriteRef> backgrounds();
/// A per-theme decoration drawn over the background.
engine::SpriteRef decoration(int theme);
engine::SpriteRef icon(Icon icon);
/// The marks on the blocks' front faces side by side, in the order of
/// BlockColor: a shape of its own for each colour, a cross-hatch with rivets for the stone.
engine::SpriteRef glyphSheet();
/// A block's material: its body colour, with its glyph on the front face or plain.
/// Both looks of a colour share its name and colour; only the face differs.
engine::MaterialRef material(BlockColor color, bool withGlyph = false);
engine::AudioClipRef sound(Sound sound);
/// The sound if it is made already, or made here when nothing would make it
/// ahead; none while the worker of makeSoundsAhead() has it still to make.
engine::AudioClipRef soundIfReady(Sound sound);
/// Starts painting the pictures on this many workers beside the caller (where
/// the platform has threads), before anything asks for one, the decorations too
/// when asked (a menu shows them); a group already asked for stays as it is.
void paintAhead(std::size_t workers, bool withDecorations);
/// Starts making every sound on a worker beside the caller (where the platform
/// has threads), the menu's music first, then the worlds'; one asked for meanwhile waits for the worker
/// if it is being made, or is made there and then if the worker has not reached it.
void makeSoundsAhead();
/// Makes every picture and sound now (at start-up), so no scene waits for them later.
void prepare();
/// Whether a play's music is made for it (on by default). A run no one can hear
/// (headless) turns it off: a world's track takes longer to make than minutes of play.
void setPlayMusicHeard(bool heard);
bool playMusicHeard();

}  // namespace art
}  // namespace huedrop
