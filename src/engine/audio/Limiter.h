#pragma once

#include <vector>

namespace engine {

/// A look-ahead peak limiter on interleaved stereo frames. What comes out is
/// the input delayed by the look-ahead, turned down just enough (and smoothly)
/// that no sample goes past the ceiling; quieter passages come out unchanged.
class Limiter {
public:
    /// ceiling: the largest magnitude that leaves (1.0 is full scale).
    Limiter(float ceiling, int lookaheadFrames, float releaseSeconds, int sampleRate);

    /// Limits `frames` stereo frames in place.
    void process(float* stereo, int frames);
    float ceiling() const { return ceiling_; }
    /// The gain applied to the latest frame that came out (1 when not limiting).
    float gain() const { return gain_; }
    /// Whether the look-ahead holds only silence and the gain has come back as
    /// far as it ever will: more silence then comes out as it went in, and
    /// process() passes it through without running the limiter frame by frame.
    bool settled() const;

private:
    float ceiling_;
    float attack_, release_;
    float gain_ = 1.0f;
    std::vector<float> delay_;   // look-ahead frames, two samples each
    std::vector<float> needed_;  // per delayed frame, the gain it needs
    std::size_t at_ = 0;
    // How many of the latest frames needed no limiting, up to one more than the look-ahead's length.
    std::size_t unlimitedFrames_ = 0;
    // How many of the latest frames were exact silence (+0 in both channels), up to the look-ahead's length.
    std::size_t silentFrames_ = 0;
};

}  // namespace engine
