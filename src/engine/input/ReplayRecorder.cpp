/*
 * Turns frames into replay text as they come, holding back the latest run because its count may
 * still grow; start() must come first, and text() finishes a copy so that recording can go on.
 */
#include "engine/input/ReplayRecorder.h"

#include "engine/input/ReplayText.h"

namespace engine {

void ReplayRecorder::start(const Replay& start) {
    Replay head = start;
    head.runs.clear();
    header_ = ReplayText::header(head);
    body_.clear();
    havePending_ = false;
    cursor_ = {};
    cursor_.width = start.width;
    cursor_.height = start.height;
    frames_ = 0;
    endNotes_.clear();
    overflowed_ = false;
    recording_ = true;
}

void ReplayRecorder::frame(double seconds, int width, int height, const std::vector<InputOp>& ops) {
    if (!recording_) return;
    if (frames_ >= ReplayText::maxFrames || header_.size() + body_.size() > ReplayText::maxBytes - 4096) {
        overflowed_ = true;
        recording_ = false;
        return;
    }
    ++frames_;
    if (havePending_ && ops.empty() && pending_.seconds == seconds && pending_.width == width && pending_.height == height) {
        ++pending_.frames;
        return;
    }
    // Written only now that its count is final. run() moves cursor_, so each run must pass through
    // it once and in order.
    if (havePending_) body_ += ReplayText::run(pending_, cursor_);
    pending_ = {seconds, width, height, 1, ops};
    if (pending_.ops.size() > ReplayText::maxOpsPerFrame) pending_.ops.resize(ReplayText::maxOpsPerFrame);
    havePending_ = true;
}

std::string ReplayRecorder::text() const {
    if (overflowed_ || header_.empty()) return "";
    std::string out = header_ + body_;
    // A copy, because run() and idle() change the cursor and more frames may follow this call.
    ReplayText::Cursor cursor = cursor_;
    if (havePending_) out += ReplayText::run(pending_, cursor);
    return out + ReplayText::idle(cursor) + ReplayText::footer(endNotes_);
}

}  // namespace engine
