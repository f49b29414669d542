#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace huedrop {

/// The first-play guide, played with the player's own hands. First the play
/// holds (time scale 0) with its first block in the air while a strip and a
/// hand show the column to tap; the tap recolours that block and lets play run.
/// Then a banner asks for three of a colour, and the player's first break ends
/// the guide, remembered as seen. It shows only when FirstPlay says this
/// opening is its moment.
class FirstPlayGuide : public engine::Behaviour {
public:
    enum Step { Tap = 0, Break = 1 };

    /// What the guide reads of the play field and does to it, given by the scene.
    struct Field {
        std::function<int()> columns;            // the level's columns (2 or 3)
        std::function<int(int)> fallingColor;    // colour index of a column's falling block; -1 none or a stone
        std::function<int()> colors;             // the level's colours
        std::function<engine::Color(int)> colorCode;
        std::function<void(int)> tap;            // recolours a column's falling block as a tap does
        std::function<int()> broken;             // blocks broken so far in this scene
        std::function<bool()> over;              // the play has ended
    };

    // Scene settings.
    Field field;
    engine::Handle<engine::GameObject> overlay;     // the whole guide; hidden unless shown
    engine::Handle<engine::GameObject> tapStep;     // the hold: dims, strip, hand and card
    engine::Handle<engine::GameObject> breakStep;   // the banner while play runs
    engine::Handle<engine::RectTransform> dimBefore, strip, dimAfter;  // laid over the columns
    engine::Handle<engine::GameObject> hand;        // points into the strip
    engine::Handle<engine::Text> tapTitle;          // "Tap this column" or "Click this column"
    engine::Handle<engine::Image> fromColor, toColor;  // the block's colour now and after the tap
    std::vector<engine::Handle<engine::Image>> alike;  // the banner's three blocks, of the level's first colour
    engine::Handle<engine::AudioSource> clickAudio;

    /// Shows the guide when FirstPlay hands it to this play, else keeps it hidden.
    void start() override;
    /// Words follow the pointer in use; the hand pulses; the banner waits for the first break.
    void update() override;

    bool showing() const { return showing_; }
    int step() const { return step_; }
    /// The guide holds play: its first step shows.
    bool holdsPlay() const { return showing_ && step_ == Tap; }
    /// The column the first step shows; -1 before it is shown.
    int column() const { return column_; }
    /// Holds play and shows the first step over the first column with a falling block.
    void show();
    /// The shown column was tapped: its block changes colour, play runs, the banner shows.
    void tapShownColumn();
    /// Hides the guide and lets play run; `seen` remembers it (the first break, the back key).
    void dismiss(bool seen = true);
    /// The back key: skips the guide while it holds play; false otherwise (the play's own back then).
    bool handleBack();

    /// The verb for the pointer in use: a finger taps, a mouse clicks.
    static std::string verb(bool touch, bool capital);

private:
    void showStep();
    void layOutStrip();
    void setTouch(bool touch);

    bool showing_ = false;
    int step_ = Tap;
    int column_ = -1;
    int brokenAtStart_ = 0;
    bool touch_ = false;
};

}  // namespace huedrop
