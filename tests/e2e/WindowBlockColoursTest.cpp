// The block colours as the play screen draws them, in every theme, measured
// as players with each of the three colour-vision deficiencies see them:
// every two of the three colours and the stone stay clearly apart.
#include "WindowProbe.h"

#include "engine/prefs/PrefStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "play/ColumnsController.h"
#include "scenes/GameSceneLayout.h"
#include "shell/RecordKeys.h"
#include "support/ColourVision.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {

using vision::Sight;
namespace layout = gamelayout;

const char* colourName(int index, int colours) {
    if (index >= colours) return "stone";
    static const char* names[] = {"blue", "red", "yellow"};
    return names[index];
}

class BlockColourPixels : public ScenePicture {
protected:
    // A point of a block's front face clear of its glyph and its bevel (for the
    // stone, between its rivets), where its body colour shows.
    static glm::vec3 bodyPoint(glm::vec3 centre, bool stone) {
        return centre + (stone ? glm::vec3(0.0f, 0.3f, 0.5f) : glm::vec3(-0.28f, 0.28f, 0.5f)) * layout::blockEdge;
    }

    // Every two body colours at least 20 apart to each deficiency; the closest pair of each is printed.
    static void expectApart(const std::map<int, engine::Color>& bodies, int colours, const std::string& where) {
        for (Sight sight : vision::deficiencies) {
            double least = 1e9;
            for (auto a = bodies.begin(); a != bodies.end(); ++a)
                for (auto b = std::next(a); b != bodies.end(); ++b) {
                    const double d = vision::difference(a->second, b->second, sight);
                    least = std::min(least, d);
                    EXPECT_GE(d, 20.0) << where << ", " << vision::name(sight) << ": " << colourName(a->first, colours) << " and "
                                       << colourName(b->first, colours);
                }
            std::cout << where << ", " << vision::name(sight) << ": closest pair " << least << "\n";
        }
    }

    static void saveSeenAs(const Picture& shot, Sight sight, const std::string& name) {
        const char* dir = std::getenv("HUEDROP_SHOT_DIR");
        if (!dir || !*dir) return;
        std::vector<std::uint32_t> pixels(shot.pixels.size());
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const engine::Color c = vision::seenAsSrgb(shot.at(float(x), float(y)), sight);
                auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
                pixels[std::size_t(y) * std::size_t(shot.width) + std::size_t(x)] =
                    byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | 0xff000000u;
            }
        engine::Framebuffer::savePng(pixels, shot.width, shot.height, std::filesystem::path(dir) / (name + ".png"), nullptr);
    }
};

TEST_F(BlockColourPixels, EveryTwoColoursAndTheStoneStayApartInEveryThemeToEverySight) {
    for (int theme = 0; theme < 4; ++theme) {
        GameHarness game;
        engine::Prefs::setInt(RecordKeys::theme, theme);
        game.startLevel("0300");  // three colours
        play(game, 40);           // the cover has cleared
        // One block of each colour index, with the materials the field spawns
        // with, beside the columns and below the level's banner.
        auto& columns = game.component<ColumnsController>("Columns");
        ASSERT_EQ(columns.colors.size(), 4u);
        std::vector<glm::vec3> at;
        for (std::size_t i = 0; i < columns.colors.size(); ++i) {
            engine::GameObject& block = game.scene().createObject("Sample " + std::to_string(i));
            at.push_back({(float(i) - 1.5f) * layout::columnSpacing, 70.0f, 0.0f});
            block.setPosition(at.back());
            block.setLocalScale(glm::vec3(layout::blockEdge));
            block.addComponent<engine::MeshRenderer>().material = columns.colors[i];
        }
        const Picture shot = take("block_colours_theme_" + std::to_string(theme));
        std::map<int, engine::Color> bodies;
        for (std::size_t i = 0; i < at.size(); ++i) {
            const glm::vec2 p = onScreen(game, bodyPoint(at[i], i + 1 == at.size()));
            bodies[int(i)] = shot.at(p.x, p.y);
            // What is measured is the block's own colour, lit as its face is.
            EXPECT_TRUE(looksLike(bodies[int(i)], columns.colors[i]->color, 0.05f))
                << "theme " << theme << ", " << colourName(int(i), 3);
        }
        expectApart(bodies, 3, "theme " + std::to_string(theme));
    }
}

TEST_F(BlockColourPixels, APlayScreenShowsEveryColourApartUnderProtanopia) {
    GameHarness game;
    game.startLevel("0309");  // three columns, three colours and stones from early on
    auto& columns = game.component<ColumnsController>("Columns");
    auto landed = [](const ColumnsController::blockObject& r) {
        return r.Type && r.Type->requireComponent<engine::Rigidbody>().isKinematic();
    };
    auto landedStone = [&] {
        for (int c = 0; c < 3; ++c)
            for (const auto& r : columns.objectsForColumn(c))
                if (r->Color == columns.amountOfColors && landed(*r)) return true;
        return false;
    };
    // The tap hints over the lower blocks are gone once they have faded out.
    auto hintsGone = [&] {
        for (int i = 1; i <= 3; ++i)
            if (game.component<engine::Image>("Canvas/threeColumnsUI/Hints/Tap " + std::to_string(i)).color.a > 0.0f)
                return false;
        return true;
    };
    // Nothing taps: the columns stack their random colours, and the plan's stones land among them.
    ASSERT_TRUE(game.runUntil([&] { return landedStone() && hintsGone(); }, 60.0));
    play(game, 2);
    const Picture shot = take("play_glyphs_540x960");
    saveSeenAs(shot, Sight::Protanopia, "play_glyphs_540x960_protanopia");

    std::map<int, engine::Color> bodies;
    for (int c = 0; c < 3; ++c)
        for (const auto& r : columns.objectsForColumn(c)) {
            if (!landed(*r)) continue;
            const glm::vec2 p = onScreen(game, bodyPoint(r->Type->position(), r->Color == columns.amountOfColors));
            const engine::Color seen = shot.at(p.x, p.y);
            // Blocks of one colour look alike wherever they stand.
            if (bodies.count(r->Color))
                EXPECT_LT(vision::difference(bodies[r->Color], seen, Sight::Protanopia), 3.0) << colourName(r->Color, 3);
            else
                bodies[r->Color] = seen;
        }
    ASSERT_GE(bodies.size(), 3u) << "the screen shows too few colours to compare";
    for (auto a = bodies.begin(); a != bodies.end(); ++a)
        for (auto b = std::next(a); b != bodies.end(); ++b)
            EXPECT_GE(vision::difference(a->second, b->second, Sight::Protanopia), 20.0)
                << colourName(a->first, 3) << " and " << colourName(b->first, 3);
}

}  // namespace
}  // namespace huedrop::test
