// A window whose buffer keeps its last frame is drawn again only where a frame
// draws anything differently. Frame after frame, what it then holds must be,
// pixel for pixel, the frame drawn whole: through the menu's carousel (clipped
// and sliding), a level being played (falling and landing blocks, bursts,
// new labels as the score changes) and the pause overlay.
#include "WindowProbe.h"

#include "engine/ui/ScrollSnap.h"
#include "play/ColumnsController.h"

#include <functional>
#include <optional>

namespace huedrop::test {
namespace {

class ChangedParts : public ScenePicture {
protected:
    void TearDown() override {
        kept_.reset();  // while the context is still there
        whole_.reset();
        ScenePicture::TearDown();
    }

    struct Tally {
        int frames = 0;
        int partly = 0;     // frames that drew less than the whole target
        int untouched = 0;  // frames that drew nothing
        double drawn = 0.0; // share of the target drawn, summed over the frames
    };

    // Steps `frames` frames; before each, `input` may feed the game. Each frame
    // goes into a target that keeps its pixels, by drawChanges(), and whole into another.
    Tally compare(GameHarness& game, int frames, const std::function<void(int)>& input = nullptr) {
        const int w = engine::Screen::width(), h = engine::Screen::height();
        if (!kept_) kept_.emplace(w, h);
        if (!whole_) whole_.emplace(w, h);
        Tally tally;
        for (int i = 0; i < frames; ++i) {
            if (input) input(i);
            game.frame();
            kept_->bind();
            const std::vector<engine::FrameDamage::Box> boxes = renderer_->drawChanges(w, h);
            const std::vector<std::uint32_t> changed = engine::Framebuffer::readPixels(w, h);
            whole_->bind();
            renderer_->draw(w, h);
            const std::vector<std::uint32_t> full = engine::Framebuffer::readPixels(w, h);
            engine::Framebuffer::bindDefault();
            if (changed != full) {
                std::size_t differ = 0;
                for (std::size_t p = 0; p < full.size(); ++p) differ += changed[p] != full[p];
                ADD_FAILURE() << "frame " << i << " of " << game.scene().name() << ": " << differ
                              << " pixels differ from the frame drawn whole, " << boxes.size() << " boxes drawn";
                return tally;
            }
            double area = 0.0;
            for (const auto& box : boxes) {
                EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.width > 0 && box.height > 0 && box.x + box.width <= w &&
                            box.y + box.height <= h)
                    << "frame " << i << ": box " << box.x << "," << box.y << " " << box.width << "x" << box.height;
                area += double(box.width) * double(box.height);
            }
            ++tally.frames;
            tally.drawn += area / (double(w) * double(h));
            if (area < double(w) * double(h)) ++tally.partly;
            if (boxes.empty()) ++tally.untouched;
        }
        return tally;
    }

    std::optional<engine::Framebuffer> kept_, whole_;
};

TEST_F(ChangedParts, TheMenuCarouselSlidingAndSettlingIsDrawnAsWhole) {
    GameHarness game;
    game.load("Main");
    const Tally settle = compare(game, 30);
    ASSERT_EQ(settle.frames, 30);
    auto& snap = game.component<engine::ScrollSnap>("Canvas/Scroll-Snap");
    snap.goToPanel(1);
    const Tally slide = compare(game, 90);
    ASSERT_EQ(slide.frames, 90);
    snap.goToPanel(0);
    const Tally back = compare(game, 90);
    ASSERT_EQ(back.frames, 90);
    // A standing menu draws nothing again, and a sliding one draws less than all of it.
    EXPECT_GT(settle.untouched, 0);
    EXPECT_GT(slide.partly, 0);
    EXPECT_LT(slide.untouched, 90);
}

TEST_F(ChangedParts, APlayedLevelAndItsPauseAreDrawnAsWhole) {
    GameHarness game;
    game.startLevel("0010");
    // Taps on the three strips in turn recolour the falling blocks, so some meet their colour and break.
    const auto tapping = [&](int frame) {
        if (frame % 29 != 0 || game.scene().name() != "Game") return;
        const auto& columns = game.component<ColumnsController>("Columns");
        const int strip = (frame / 29) % 3;
        game.tap((float(strip) + 0.5f) * float(columns.areaSize), float(engine::Screen::height()) * 0.6f);
    };
    const std::size_t breaksBefore = game.events("break").size();
    const Tally play = compare(game, 480, tapping);
    ASSERT_EQ(play.frames, 480);
    EXPECT_GT(game.events("break").size(), breaksBefore) << "nothing broke, so no burst or new score was drawn";
    // Most frames of play change a small part of the picture only.
    EXPECT_GT(play.partly, play.frames * 3 / 4);
    EXPECT_LT(play.drawn / play.frames, 0.5);

    ASSERT_EQ(game.scene().name(), "Game") << "the play ended before its pause could be seen";
    game.back();
    const Tally paused = compare(game, 180);
    ASSERT_EQ(paused.frames, 180);
    EXPECT_GT(paused.untouched, 60) << "the paused picture stands still";
    game.back();
    const Tally resumed = compare(game, 60);
    ASSERT_EQ(resumed.frames, 60);
}

}  // namespace
}  // namespace huedrop::test
