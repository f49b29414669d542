#pragma once

#include <functional>

namespace engine {

/// The window's drawing buffer. Where the platform lets its size be chosen apart
/// from the window's (a page's canvas), it gets fewer pixels per point than the
/// screen has while the frames run over their budget (PixelBudget) and the player
/// leaves the sharpness on auto; elsewhere it is the screen's own. A change of
/// scale reaches the game as a change of the screen's size, as a resize does.
class BufferScale {
public:
    /// True where the buffer can have fewer pixels than the screen (the web).
    static bool adjustable();
    /// Asked once a frame: true leaves the scale to the budget (auto), false keeps
    /// the device's own pixels (full). None: auto.
    static void setAutoSource(std::function<bool()> isAuto);

    /// The drawable of a window of `width` x `height` points that the platform
    /// made `drawableWidth` x `drawableHeight` pixels: the buffer at the chosen
    /// scale, resized to it where needed.
    static void fit(int width, int height, int& drawableWidth, int& drawableHeight);
    /// A frame is over: it began at `began` (seconds, SDL's performance counter),
    /// drew and showed a picture or not, and handled a press or a held pointer or not.
    static void frameShown(double began, bool drew, bool pressed);

protected:
    static bool autoWanted();
};

}  // namespace engine
