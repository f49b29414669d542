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
class PrefWritePacing {
public:
    /// Seconds of real time since any fixed moment.
    using Clock = std::function<double()>;
    static constexpr double defaultInterval = 2.0;

    /// clock none: the machine's steady clock. An interval that is not a positive,
    /// finite number of seconds hands every frame's changes over at the end of that frame.
    explicit PrefWritePacing(double intervalSeconds = defaultInterval, Clock clock = {});

    /// Whether changes pending at the end of this frame go to the writer now.
    bool due() const;
    /// Pending changes went to the writer now.
    void handedOver();
    /// Forgets the last hand-over: the next change goes at once.
    void restart() { last_.reset(); }
    double interval() const { return interval_; }

private:
    double now() const;

    double interval_;
    Clock clock_;
    std::optional<double> last_;
};

}  // namespace engine
