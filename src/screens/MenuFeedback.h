#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace huedrop {

/// The menu's answers to the player beside choosing a level: a tick when a
/// swipe turns to another world, page dots under the carousel that turn to their world, the swipe hint
/// only while there are more worlds to the right, a lock on every shut level,
/// and for a tap on one a shake and "Collect N stars".
class MenuFeedback : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::ScrollSnap> carousel;
    engine::Handle<engine::AudioSource> pageAudio;
    engine::Handle<engine::AudioSource> lockedAudio;
    engine::Handle<engine::GameObject> dots;       // one child per world, each a button with its mark as first child
    engine::Handle<engine::GameObject> swipeHint;
    engine::Handle<engine::Text> swipeHintText;  // says "swipe" to a finger, "drag" to a mouse or keyboard
    engine::Handle<engine::CanvasGroup> toast;     // the "Collect N stars" message's opacity
    engine::Handle<engine::Text> toastText;
    float toastSeconds = 1.6f;
    float shakeSeconds = 0.4f;

    /// Shows a lock on every level the menu left shut.
    void start() override;
    void update() override;

    /// A tap on the shut level `index` of `group`: shake it (or the world's
    /// lock when the whole world is shut) and say how many stars open it.
    void lockedTapped(int group, int index);
    /// A tap on the page dot of `world`: the carousel turns there, with the page's tick.
    void dotTapped(int world);

    /// The swipe hint's words for a finger or for a mouse and keyboard.
    static const char* swipeHintFor(bool touch) { return touch ? "swipe for more worlds" : "drag for more worlds"; }

    /// The path of a level's lock badge under the carousel.
    static std::string badgeName(int index) { return "Level " + std::to_string(index + 1) + " Lock"; }
    static std::string plateName(int index) { return "Level " + std::to_string(index + 1) + " Plate"; }

private:
    struct Shaking {
        std::vector<engine::Handle<engine::GameObject>> parts;  // moved together
        std::vector<float> homeX;
        float elapsed = 0;
    };
    void updateDots();
    void updateShakes(float dt);
    engine::GameObject* panel(int group) const;

    bool wasDragging_ = false;
    float toastLeft_ = 0;
    std::vector<Shaking> shaking_;
};

}  // namespace huedrop
