#pragma once

namespace engine {

/// Chooses how many drawing-buffer pixels a frame gets per CSS pixel, between
/// 1 and the screen's device pixel ratio, from how long the frames take: a step
/// down once they have run over the budget for a while, a step back up once the
/// finer picture would fit with room to spare for as long, and between two
/// steps a hold of a few seconds (so a frame rate on the edge does not flicker
/// between two sharpnesses). A frame that handled a press never changes it: the
/// press is read at the scale it was aimed at. "Full" keeps the device ratio.
class PixelBudget {
public:
    struct Options {
        double budgetSeconds = 1.0 / 60.0;  // the frame the display waits for
        double overBy = 1.25;       // frames this much over the budget are too slow...
        double roomLeft = 0.75;     // ...and a finer picture must fill at most this much of it
        double holdSeconds = 3.0;   // how long either must last, and the least time between steps
        float step = 0.5f;          // pixels per CSS pixel a step takes or gives
        double smoothSeconds = 0.5;  // frames are judged by their average over about this long
    };

    explicit PixelBudget(float deviceRatio);
    PixelBudget(float deviceRatio, Options options);

    /// A frame shown at `now` (seconds, any clock that only goes forward) that
    /// took `frameSeconds`; `pressed`: it handled a press. True when the scale changed.
    bool frame(double now, double frameSeconds, bool pressed);
    /// Off ("full"): the device ratio from now on, whatever the frames take.
    void setAuto(bool on);
    bool isAuto() const { return auto_; }
    /// A new device ratio (another screen, a zoom): the scale starts there again.
    void setDeviceRatio(float deviceRatio);

    /// Drawing-buffer pixels per CSS pixel, from 1 to the device ratio.
    float scale() const { return scale_; }
    float deviceRatio() const { return ratio_; }

private:
    void restart(double now);

    Options options_;
    float ratio_ = 1.0f;
    float scale_ = 1.0f;
    bool auto_ = true;
    bool started_ = false;
    double since_ = 0.0;       // when the frames last began to run over, or under, or the scale last changed
    double lastChange_ = 0.0;
    int trend_ = 0;            // -1 over the budget, +1 with room for a finer picture, 0 neither
    double average_ = -1.0;    // the frames' smoothed length; below 0 until a frame comes
};

}  // namespace engine
