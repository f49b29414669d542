#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays a clip (once, or looping). Silent when there is no audio device; the
/// play count and playing state are kept either way, so headless runs can be checked.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    float volume = 1.0f;

    ~AudioSource() override;
    void play();
    void stop();
    bool isPlaying() const;
    int playCount() const { return playCount_; }

private:
    bool playing_ = false;
    int playCount_ = 0;
    int channel_ = -1;  // mixer channel while playing through a device
};

}  // namespace engine
