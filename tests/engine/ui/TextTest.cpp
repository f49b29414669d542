#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

struct RichCase {
    std::string source;
    std::string plain;
    std::vector<TextRun> runs;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    ::testing::Values(RichCase{"", "", {}},
                      RichCase{"LEVEL 1", "LEVEL 1", {{"LEVEL 1", false}}},
                      RichCase{"<b>0</b>", "0", {{"0", true}}},
                      RichCase{"Best <b>12</b> pts", "Best 12 pts", {{"Best ", false}, {"12", true}, {" pts", false}}},
                      // Nesting counts: the text stays bold until the outer tag closes.
                      RichCase{"<b>a<b>b</b>c</b>d", "abcd", {{"abc", true}, {"d", false}}},
                      // A tag left open runs to the end; a stray close is dropped.
                      RichCase{"x<b>y", "xy", {{"x", false}, {"y", true}}},
                      RichCase{"x</b>y", "xy", {{"xy", false}}},
                      // Only <b> is a tag here; anything else is printed.
                      RichCase{"<i>a</i> < b", "<i>a</i> < b", {{"<i>a</i> < b", false}}},
                      RichCase{"<b></b>", "", {}}));

TEST_P(RichTextTest, TagsAreNotPrintedAndMarkTheBoldRuns) {
    Scene scene("Text");
    Text& label = scene.createObject("Label").addComponent<Text>();
    label.text = GetParam().source;
    EXPECT_EQ(label.plainText(), GetParam().plain);
    EXPECT_EQ(label.runs(), GetParam().runs);
}

}  // namespace
}  // namespace engine::test
