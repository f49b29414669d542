#pragma once

#include <functional>
#include <optional>

namespace engine {

/// When the preference store hands its changes to the writer. The first change
/// after a quiet spell goes at the end of its frame; later ones are gathered
/// into at most one hand-over per interval of real time, so that a run of new
/// bests costs one write an interval instead of one a frame (each write is a
/// file replaced and synced: battery and flash wear on a phone). A hand-over
/// asked for at once (PrefStore::writeNow, flush, close) starts a new interval.
/// A run whose clock goes faster than the wall's can count the interval on the
/// machine's clock too: a hand-over is due once both have passed it.
class PrefWritePacing {
public:
    /// Seconds of real time since any fixed moment.
    using Clock = std::function<double()>;
    static constexpr double defaultInterval = 2.0;

    /// clock none: the machine's steady clock. An interval that is not a positive,
    /// finite number of seconds hands every frame's changes over at the end of that frame.
    explicit PrefWritePacing(double intervalSeconds = defaultInterval, Clock clock = {});
    /// The interval counted on clock and on wall as well (none: the machine's steady clock),
    /// so that a run many times faster than real time still loses at most an interval of
    /// the wall's time when it is killed, and writes at most once an interval of it.
    static PrefWritePacing onBothClocks(double intervalSeconds, Clock clock, Clock wall = {});

    /// Whether changes pending at the end of this frame go to the writer now.
    bool due() const;
    /// Pending changes went to the writer now.
    void handedOver();
    /// Forgets the last hand-over: the next change goes at once.
    void restart() {
        last_.reset();
        lastWall_.reset();
    }
    double interval() const { return interval_; }

private:
    static double steadyNow();
    static bool passed(const std::optional<double>& last, double now, double interval);

    double interval_;
    Clock clock_;
    std::optional<double> last_;
    bool onWall_ = false;
    Clock wall_;
    std::optional<double> lastWall_;
};

}  // namespace engine
