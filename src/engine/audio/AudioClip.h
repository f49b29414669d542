#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound made by code: 16-bit samples, mono or stereo (left and right interleaved).
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels == 2 ? samples.size() / 2 : samples.size(); }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
