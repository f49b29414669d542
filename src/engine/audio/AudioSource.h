#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <functional>

namespace engine {

/// Plays a clip (once, or looping). Silent when there is no audio device; the
/// play count and playing state are kept either way, so headless runs can be checked.
class AudioSource : public Component {
public:
    /// Effects can be switched off all at once (a player's setting); the music is not touched by that switch.
    enum class Kind { Effect, Music };

    AudioClipRef clip;
    Kind kind = Kind::Effect;
    bool loop = false;
    float volume = 1.0f;
    float fadeInSeconds = 0.0f;  // every play rises from silence over this time
    float pan = 0.0f;            // where each play sits, -1 left to 1 right

    ~AudioSource() override;
    /// Starts the clip from its beginning. An effect while the effects gate says
    /// no is not started at all: not heard, not counted, not playing.
    void play();
    void stop();
    /// Lets the sound die away over the given time; it counts as stopped from now on.
    void fadeOut(float seconds);
    bool isPlaying() const;
    int playCount() const { return playCount_; }
    /// Fade-outs asked for so far.
    int fadeOutCount() const { return fadeOutCount_; }

    /// Asked at every play of an effect; none (the default) lets every effect play.
    static void setEffectsGate(std::function<bool()> gate);
    /// While silenced, plays start as ever (counted, playing) but nothing reaches the
    /// device: frames run faster than real time would be a burst of noise.
    static void setSilenced(bool silenced) { silenced_ = silenced; }

private:
    static inline bool silenced_ = false;

    bool playing_ = false;
    int playCount_ = 0;
    int fadeOutCount_ = 0;
    int ticket_ = -1;  // the device's ticket of the current play
};

}  // namespace engine
