// The settings panel as drawn: the switches show their state in colour and by
// the knob's side, the menu is dimmed behind, the keyboard's focus is ringed
// and the reset's question lies over the panel.
#include "WindowProbe.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "screens/SettingsController.h"

namespace huedrop::test {
namespace {

class SettingsPixels : public ScenePicture {
protected:
    static engine::Rect rectOf(GameHarness& game, const std::string& path) {
        return game.component<engine::RectTransform>(path).screenRect();
    }
    // A point of a switch's track clear of its knob and its word: between them, near the track's edge.
    static glm::vec2 trackPoint(GameHarness& game, const std::string& row) {
        const engine::Rect r = rectOf(game, "Settings/Panel/Card/" + row + "/Switch");
        return {r.x + r.width * 0.5f, r.y + r.height * 0.12f};
    }
    static glm::vec2 knobCentre(GameHarness& game, const std::string& row) {
        return rectOf(game, "Settings/Panel/Card/" + row + "/Switch/Knob").center();
    }
};

TEST_F(SettingsPixels, SwitchesShowTheirStateAndTheMenuIsDimmedBehind) {
    GameHarness game;
    game.load("Main");
    play(game, 60);
    const glm::vec2 level = centreOf(game, "Canvas/Scroll-Snap/Theme 1/Level 1");
    const Picture menuPicture = take("settings_before");
    const engine::Color menuOnly = menuPicture.at(level.x, level.y);
    const engine::Color menuOnlyEdge = menuPicture.at(4.0f, level.y);
    game.click("Canvas/SettingsButton");
    play(game, 3);
    const Picture panel = take("settings_panel");
    auto& settings = game.component<SettingsController>("Settings");

    const engine::Color cardPoint = panel.at(rectOf(game, "Settings/Panel/Card").x + 30, rectOf(game, "Settings/Panel/Card").center().y);
    EXPECT_TRUE(looksLike(cardPoint, engine::Color::rgb255(20, 22, 52), 0.05f)) << "the card is opaque navy";
    for (const char* row : {"Music", "Sound effects", "Shapes on blocks"}) {
        const glm::vec2 p = trackPoint(game, row);
        EXPECT_TRUE(looksLike(panel.at(p.x, p.y), settings.onColor)) << row << " shows on";
        const engine::Rect track = rectOf(game, std::string("Settings/Panel/Card/") + row + "/Switch");
        EXPECT_GT(knobCentre(game, row).x, track.center().x) << row << ": the knob sits on the right";
        EXPECT_TRUE(looksLike(panel.at(knobCentre(game, row).x, knobCentre(game, row).y), engine::Color::white(), 0.1f)) << row;
    }
    const glm::vec2 off = trackPoint(game, "Reduced motion");
    EXPECT_TRUE(looksLike(panel.at(off.x, off.y), settings.offColor)) << "reduced motion shows off";
    EXPECT_LT(knobCentre(game, "Reduced motion").x, rectOf(game, "Settings/Panel/Card/Reduced motion/Switch").center().x);

    // Beside the card the menu still shows, dimmed by the backdrop.
    const glm::vec2 edge{4.0f, level.y};
    const engine::Color before = menuOnlyEdge;
    const engine::Color after = panel.at(edge.x, edge.y);
    EXPECT_LT(after.r + after.g + after.b, 0.6f * (before.r + before.g + before.b)) << "the menu beside the card is dimmed";
    EXPECT_LT(panel.at(level.x, level.y).b, menuOnly.b) << "a level button behind the panel is hidden";

    // A press on the switch turns it on: green, the knob over to the right.
    game.click("Settings/Panel/Card/Reduced motion/Switch");
    play(game, 3);
    const Picture turned = take("settings_turned");
    EXPECT_TRUE(looksLike(turned.at(off.x, off.y), settings.onColor));
    const glm::vec2 knob = knobCentre(game, "Reduced motion");
    EXPECT_GT(knob.x, rectOf(game, "Settings/Panel/Card/Reduced motion/Switch").center().x);
    EXPECT_TRUE(looksLike(turned.at(knob.x, knob.y), engine::Color::white(), 0.1f));
}

TEST_F(SettingsPixels, TheKeyboardsFocusIsRingedAndTheQuestionCoversThePanel) {
    GameHarness game;
    game.load("Main");
    play(game, 30);
    game.click("Canvas/SettingsButton");
    play(game, 3);
    game.navigate(engine::Input::Navigation::Next);
    play(game, 1);
    const engine::Rect close = rectOf(game, "Settings/Panel/Card/CloseButton");
    const Picture ringed = take("settings_focus");
    const engine::Color ring = ringed.at(close.x - 3.0f, close.center().y);
    EXPECT_GT(ring.r, 0.8f) << "a light ring round the close button";
    EXPECT_GT(ring.g, 0.6f);
    EXPECT_LT(ring.b, 0.5f);

    game.click("Settings/Panel/Card/ResetButton");
    play(game, 3);
    const Picture question = take("settings_question");
    const glm::vec2 confirm = centreOf(game, "Settings/Panel/Confirmation/Card/ConfirmButton");
    const engine::Color red = question.at(confirm.x - rectOf(game, "Settings/Panel/Confirmation/Card/ConfirmButton").width * 0.4f,
                                          confirm.y);
    EXPECT_TRUE(looksLike(red, engine::Color::rgb255(170, 40, 50), 0.08f)) << "the reset button is red";
    // The panel's own switches, outside the question's card, lie dimmed under its backdrop.
    const glm::vec2 music = trackPoint(game, "Music");
    EXPECT_LT(question.at(music.x, music.y).g, ringed.at(music.x, music.y).g - 0.1f);
}

}  // namespace
}  // namespace huedrop::test
