#pragma once

#include "engine/input/Replay.h"
#include "engine/input/ReplayText.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

/// Keeps the replay of the play under way as its text, a frame at a time: a
/// frame with no input of the duration and screen of the one before costs
/// only a count. Stops keeping (overflowed) rather than grow past the largest
/// replay a reader takes.
class ReplayRecorder {
public:
    /// Starts a new replay from this start (its runs are ignored).
    void start(const Replay& start);
    bool recording() const { return recording_; }
    /// One frame that lasted seconds, on a screen of width by height, fed these calls.
    void frame(double seconds, int width, int height, const std::vector<InputOp>& ops);
    /// Notes key (lower-case letters) with value after the frames (how the play ended so far).
    void noteAtEnd(const std::string& key, const std::string& value) { endNotes_[key] = value; }
    /// The replay so far as a file; empty when overflowed or never started.
    std::string text() const;
    std::uint64_t frames() const { return frames_; }
    bool overflowed() const { return overflowed_; }
    void stop() { recording_ = false; }

private:
    std::string header_, body_;
    std::map<std::string, std::string> endNotes_;
    Replay::Run pending_;
    bool havePending_ = false;
    ReplayText::Cursor cursor_;
    std::uint64_t frames_ = 0;
    bool recording_ = false, overflowed_ = false;
};

}  // namespace engine
