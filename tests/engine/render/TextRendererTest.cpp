#include "engine/render/TextRenderer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

const std::vector<TextRun> line{{"Level 7", false}, {" best", true}};

// Sizes come from the fonts alone, so none of this needs a GL context.
TEST(TextRenderer, TextStillWorksAfterAnotherRendererGoes) {
    auto first = std::make_unique<TextRenderer>();
    if (!first->available()) GTEST_SKIP() << "no font";
    TextRenderer second;
    const glm::ivec2 size = second.measure(line, 24);
    ASSERT_GT(size.x, 0);
    first.reset();
    EXPECT_EQ(second.measure(line, 24), size) << "the first renderer took the font library down with it";
    // A face the second one had not opened yet opens too.
    EXPECT_GT(second.measure(line, 31).x, 0);
}

TEST(TextRenderer, TheLastRendererToGoLetsTheFontLibraryGo) {
    const int before = TTF_WasInit();
    {
        TextRenderer a, b;
        if (!a.available()) GTEST_SKIP() << "no font";
        EXPECT_EQ(TTF_WasInit(), before + 2);
    }
    EXPECT_EQ(TTF_WasInit(), before);
}

}  // namespace
}  // namespace engine
