// The play field's sounds sit where they happen: a landing or a break in the
// left column is heard on the left, in the right one on the right.
#include "PlayFixture.h"

#include "engine/audio/AudioSource.h"
#include "play/ColumnPan.h"

namespace huedrop::test {
namespace {

TEST(ColumnPan, OuterColumnsHalfwayToEachSideAndAnythingElseCentred) {
    struct Case {
        int column, columns;
        float pan;
    };
    for (const Case& c : {Case{0, 3, -0.5f}, Case{1, 3, 0.0f}, Case{2, 3, 0.5f}, Case{0, 2, -0.5f}, Case{1, 2, 0.5f},
                          Case{3, 3, 0.0f}, Case{-1, 3, 0.0f}, Case{0, 1, 0.0f}, Case{0, 0, 0.0f}})
        EXPECT_FLOAT_EQ(columnPan(c.column, c.columns), c.pan) << "column " << c.column << " of " << c.columns;
}

class ColumnSounds : public PlayTest {};

TEST_F(ColumnSounds, ALandingAndABreakArePlacedByTheirColumn) {
    start("0100");  // three columns
    for (int column : {0, 2, 1}) {
        SCOPED_TRACE("column " + std::to_string(column));
        engine::GameObject& block = newest(column);
        landAs(column, 0);
        const engine::AudioSource& landing = *block.requireComponent<BlockController>().collisionAudio;
        EXPECT_EQ(landing.playCount(), 1);
        EXPECT_FLOAT_EQ(landing.pan, columnPan(column, 3));
    }
    // Three of a kind in the right column: the break is heard on the right.
    landAs(2, 0);
    landAs(2, 0);
    auto& breaking = h->component<engine::AudioSource>("breakAudio");
    ASSERT_EQ(breaking.playCount(), 1);
    EXPECT_FLOAT_EQ(breaking.pan, 0.5f);
}

}  // namespace
}  // namespace huedrop::test
