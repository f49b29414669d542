/*
 * Measures the levels of interleaved 16-bit stereo. One pass in of() gathers the peak, the
 * full-scale count and the mix and side energies; integrated() then makes its own pass, running
 * each channel through shelf() and highPass() before averaging power over overlapping blocks and
 * gating them. Samples are divided by 32768, so they run from -1 to just under 1, and -200 stands
 * for silence or nothing to measure.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace test_support {

/// What a listener would measure on interleaved 16-bit stereo: the loudest
/// sample, how many sat at full scale, the RMS of the mix and of left minus
/// right, and the integrated loudness of ITU-R BS.1770 (K-weighted, gated), in LUFS.
struct Loudness {
    double peakDb = -200, rmsDb = -200, sideDb = -200, lufs = -200;
    long clipped = 0;

    // Takes an amplitude ratio, not a power; the floor keeps silence from becoming minus infinity.
    static double db(double ratio) { return ratio > 0 ? 20.0 * std::log10(ratio) : -200.0; }

    static Loudness of(const std::vector<std::int16_t>& stereo, int rate) {
        Loudness m;
        const std::size_t frames = stereo.size() / 2;
        double sum = 0, side = 0, peak = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double l = stereo[2 * i] / 32768.0, r = stereo[2 * i + 1] / 32768.0;
            peak = std::max({peak, std::abs(l), std::abs(r)});
            // A frame counts once even when both channels are at full scale.
            if (stereo[2 * i] >= 32767 || stereo[2 * i] <= -32767 || stereo[2 * i + 1] >= 32767 || stereo[2 * i + 1] <= -32767)
                ++m.clipped;
            sum += l * l + r * r;
            side += (l - r) * (l - r);
        }
        // At least 1, so empty input divides 0 by 1 and ends at the floor instead of NaN.
        const double n = double(std::max<std::size_t>(frames, 1));
        m.peakDb = db(peak);
        // The mix has two samples per frame, the side signal one. With left 0.5 and right -0.5
        // throughout, the RMS is 0.5 (about -6 dB) and the side level 1 (0 dB).
        m.rmsDb = db(std::sqrt(sum / (2 * n)));
        m.sideDb = db(std::sqrt(side / n));
        m.lufs = integrated(stereo, rate);
        return m;
    }

private:
    // Coefficients are already divided by a0. z1 and z2 carry over between samples, so each
    // channel needs its own instance.
    struct Biquad {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double step(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };

    // The two stages of the K-weighting, for any sample rate (from their analogue prototypes).
    static Biquad shelf(int rate) {
        const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        // The tangent places f0 correctly at the given rate. The stage leaves low frequencies
        // unchanged and raises high ones by vh, about 1.58 times.
        const double k = std::tan(std::numbers::pi * f0 / rate), vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                (1.0 - k / q + k * k) / a0};
    }
    static Biquad highPass(int rate) {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        // The numerator sums to zero, so a constant offset is filtered out.
        return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }

    static double integrated(const std::vector<std::int16_t>& stereo, int rate) {
        const std::size_t frames = stereo.size() / 2;
        std::vector<double> power(frames);
        Biquad s[2] = {shelf(rate), shelf(rate)}, h[2] = {highPass(rate), highPass(rate)};
        for (std::size_t i = 0; i < frames; ++i) {
            double p = 0;
            for (int c = 0; c < 2; ++c) {
                const double y = h[c].step(s[c].step(stereo[2 * i + std::size_t(c)] / 32768.0));
                p += y * y;
            }
            // Channel powers are added, not averaged.
            power[i] = p;
        }
        // Blocks of 400 ms every 100 ms.
        const std::size_t block = std::size_t(0.4 * rate), hop = std::size_t(0.1 * rate);
        std::vector<double> blocks;
        // Only whole blocks count: at 48000 Hz, one second gives 7 blocks of 19200 frames, and
        // under 400 ms gives none.
        for (std::size_t at = 0; at + block <= frames; at += hop) {
            double z = 0;
            for (std::size_t i = at; i < at + block; ++i) z += power[i];
            blocks.push_back(z / double(block));
        }
        // The tiny floor keeps the logarithm finite for silent blocks.
        const auto loudness = [](double z) { return -0.691 + 10.0 * std::log10(std::max(z, 1e-30)); };
        const auto gatedMean = [&](double gate) {
            double sum = 0;
            int count = 0;
            for (double z : blocks)
                if (loudness(z) > gate) sum += z, ++count;
            return count ? sum / count : 0.0;
        };
        const double absolute = gatedMean(-70.0);
        if (absolute <= 0) return -200.0;
        // The second gate follows the first result: a mean of -20 drops blocks at or below -30.
        // Averaging is done on power, not on decibels.
        return loudness(gatedMean(loudness(absolute) - 10.0));
    }
};

}  // namespace test_support
