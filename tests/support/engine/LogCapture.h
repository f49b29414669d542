#pragma once

#include "engine/core/Log.h"

#include <string>

namespace engine::test {

/// What the engine's log writes to stdout and stderr while this lives, taken
/// from the log's own sink and kept from the streams. Unlike redirecting a file
/// descriptor (gtest's CaptureStderr), it sees the same text under node.
class LogCapture {
public:
    LogCapture() {
        Log::setOutputSink([this](Log::Stream stream, const std::string& text) { (stream == Log::Stream::out ? out_ : err_) += text; });
    }
    ~LogCapture() { Log::setOutputSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    std::string out_, err_;
};

}  // namespace engine::test
