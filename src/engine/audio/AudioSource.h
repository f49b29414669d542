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
    float fadeInSeconds = 0.0f;  // every play rises from silence over this time

    ~AudioSource() override;
    void play();
    void stop();
    /// Lets the sound die away over the given time; it counts as stopped from now on.
    void fadeOut(float seconds);
    bool isPlaying() const;
    int playCount() const { return playCount_; }
    /// Fade-outs asked for so far.
    int fadeOutCount() const { return fadeOutCount_; }

private:
    bool playing_ = false;
    int playCount_ = 0;
    int fadeOutCount_ = 0;
    int ticket_ = -1;  // the device's ticket of the current play
};

}  // namespace engine
