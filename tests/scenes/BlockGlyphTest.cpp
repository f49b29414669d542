// The glyphs as drawn: one block of each colour at the size it has on a
// 540 x 960 screen, read back from the renderer. Each colour's mark must cover
// a fair part of the face, differ in shape from every other mark, and stand
// out from its body to every kind of colour vision.
#include "engine/render/RenderFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldPass.h"
#include "scenes/Art.h"
#include "scenes/GameSceneLayout.h"
#include "support/ColourVision.h"

#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {

using engine::test::Picture;
namespace layout = gamelayout;

constexpr int width = 540, height = 960;
constexpr std::array<art::BlockColor, 4> everyColor{art::BlockColor::Blue, art::BlockColor::Red, art::BlockColor::Yellow,
                                                    art::BlockColor::Stone};
const char* nameOf(art::BlockColor c) {
    static const char* names[] = {"blue", "red", "yellow", "stone"};
    return names[int(c)];
}

/// Which pixels of a block's flat face (inside the bevel) show its mark, and the mark's own colour.
struct FaceMask {
    int side = 0;
    std::vector<bool> mark;
    engine::Color colour;  // the mark's pixel farthest from the body: its solid inside, not an edge
    int count() const { return int(std::count(mark.begin(), mark.end(), true)); }
    float coverage() const { return mark.empty() ? 0.0f : float(count()) / float(mark.size()); }
    /// The mark's centre of mass, in face units from the middle.
    glm::vec2 centre() const {
        glm::vec2 sum{0.0f};
        for (int k = 0; k < int(mark.size()); ++k)
            if (mark[std::size_t(k)]) sum += glm::vec2(float(k % side) + 0.5f, float(k / side) + 0.5f);
        return (sum / float(std::max(count(), 1)) - glm::vec2(float(side) / 2)) / (float(side) / 0.7f);
    }
};

float distance(engine::Color a, engine::Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class BlockGlyph : public engine::test::RenderFixture {
protected:
    // The four colours side by side on the play field's row, framed as the game frames it.
    void build(bool glyphs) {
        loadScene([glyphs](engine::Scene& s) {
            const layout::Framing framing = layout::framingFor(width, height);
            engine::GameObject& camera = s.createObject("Camera");
            camera.setPosition({0.0f, framing.height, layout::cameraDistance});
            auto& cam = camera.addComponent<engine::Camera>();
            cam.orthographicSize = framing.size;
            cam.farClip = 1000.0f;
            for (std::size_t i = 0; i < everyColor.size(); ++i) {
                engine::GameObject& block = s.createObject(nameOf(everyColor[i]));
                block.setPosition({(float(i) - 1.5f) * layout::columnSpacing, 40.0f, 0.0f});
                block.setLocalScale(glm::vec3(layout::blockEdge));
                block.addComponent<engine::MeshRenderer>().material = art::material(everyColor[i], glyphs);
            }
        });
    }

    Picture shot(const std::string& name) {
        Picture p = draw(width, height);
        if (const char* dir = std::getenv("HUEDROP_SHOT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            engine::Framebuffer::savePng(p.pixels, p.width, p.height, std::filesystem::path(dir) / (name + ".png"), nullptr);
        }
        return p;
    }

    // Where a point of the face of block i shows, (u, v) in -0.5..0.5 with v up.
    glm::vec2 onFace(std::size_t i, float u, float v) {
        const auto& camera = engine::SceneManager::current().activeScene()->require("Camera").requireComponent<engine::Camera>();
        const glm::vec3 world{(float(i) - 1.5f) * layout::columnSpacing + u * layout::blockEdge, 40.0f + v * layout::blockEdge,
                              layout::blockEdge / 2};
        const glm::vec4 clip = engine::WorldPass::viewProjection(camera, width, height) * glm::vec4(world, 1.0f);
        return {(clip.x / clip.w + 1) * 0.5f * float(width), (1 - clip.y / clip.w) * 0.5f * float(height)};
    }
    engine::Color at(const Picture& p, glm::vec2 pixel) { return p.at(int(pixel.x), int(pixel.y)); }

    // The face's own colour: a corner of the flat face, clear of every mark
    // but the stone's rivets, so the stone's is read between two of them.
    engine::Color body(const Picture& p, std::size_t i) {
        return everyColor[i] == art::BlockColor::Stone ? at(p, onFace(i, 0.0f, 0.3f)) : at(p, onFace(i, -0.28f, 0.28f));
    }

    FaceMask mask(const Picture& p, std::size_t i) {
        const glm::vec2 lo = onFace(i, -0.35f, 0.35f), hi = onFace(i, 0.35f, -0.35f);
        FaceMask m;
        m.side = int(hi.x - lo.x);
        const engine::Color own = body(p, i);
        float farthest = 0.0f;
        for (int y = 0; y < m.side; ++y)
            for (int x = 0; x < m.side; ++x) {
                const engine::Color c = p.at(int(lo.x) + x, int(lo.y) + y);
                m.mark.push_back(distance(c, own) > 0.2f);
                if (distance(c, own) > farthest) {
                    farthest = distance(c, own);
                    m.colour = c;
                }
            }
        return m;
    }
};

TEST_F(BlockGlyph, TheSmallestBlockIsBigEnoughToCarryAMark) {
    build(true);
    const float edge = onFace(0, 0.5f, 0.0f).x - onFace(0, -0.5f, 0.0f).x;
    EXPECT_GE(edge, 38.0f) << "a block on a 540 x 960 screen";
    EXPECT_LE(edge, 44.0f);
}

TEST_F(BlockGlyph, EveryColourShowsItsMarkInTheMiddleOfItsFace) {
    build(true);
    const Picture p = shot("glyphs_on");
    for (std::size_t i = 0; i < everyColor.size(); ++i) {
        const FaceMask m = mask(p, i);
        // Big enough to read at a glance, small enough to leave the colour the larger part.
        EXPECT_GT(m.coverage(), 0.12f) << nameOf(everyColor[i]);
        EXPECT_LT(m.coverage(), 0.5f) << nameOf(everyColor[i]);
        EXPECT_LT(glm::length(m.centre()), 0.06f) << nameOf(everyColor[i]) << ": the mark sits in the middle";
    }
}

TEST_F(BlockGlyph, EveryTwoMarksDifferInShape) {
    build(true);
    const Picture p = shot("glyphs_on");
    std::vector<FaceMask> masks;
    for (std::size_t i = 0; i < everyColor.size(); ++i) masks.push_back(mask(p, i));
    for (std::size_t a = 0; a < masks.size(); ++a)
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            ASSERT_EQ(masks[a].side, masks[b].side);
            int both = 0, either = 0;
            for (std::size_t k = 0; k < masks[a].mark.size(); ++k) {
                both += masks[a].mark[k] && masks[b].mark[k];
                either += masks[a].mark[k] || masks[b].mark[k];
            }
            // Overlaid, two marks share at most half of what either covers.
            EXPECT_LT(float(both) / float(std::max(either, 1)), 0.5f)
                << nameOf(everyColor[a]) << " and " << nameOf(everyColor[b]);
        }
}

TEST_F(BlockGlyph, EveryMarkStandsOutFromItsBodyToEverySight) {
    build(true);
    const Picture p = shot("glyphs_on");
    for (std::size_t i = 0; i < everyColor.size(); ++i) {
        const engine::Color mark = mask(p, i).colour, own = body(p, i);
        for (vision::Sight sight : vision::everySight) {
            // The contrast asked of the parts of a picture that carry meaning.
            EXPECT_GE(vision::contrast(mark, own, sight), 3.0) << nameOf(everyColor[i]) << ", " << vision::name(sight);
            EXPECT_GE(vision::difference(mark, own, sight), 20.0) << nameOf(everyColor[i]) << ", " << vision::name(sight);
        }
    }
}

TEST_F(BlockGlyph, WithGlyphsOffEveryFaceIsItsColourAlone) {
    build(false);
    const Picture p = shot("glyphs_off");
    for (std::size_t i = 0; i < everyColor.size(); ++i) {
        EXPECT_LT(mask(p, i).coverage(), 0.01f) << nameOf(everyColor[i]);
        EXPECT_TRUE(engine::test::near(at(p, onFace(i, 0.0f, 0.0f)), body(p, i), 0.02f)) << nameOf(everyColor[i]);
    }
}

TEST_F(BlockGlyph, BothLooksShareTheBodyColour) {
    build(true);
    const Picture marked = shot("glyphs_on");
    build(false);
    const Picture plain = draw(width, height);
    for (std::size_t i = 0; i < everyColor.size(); ++i)
        EXPECT_TRUE(engine::test::near(body(marked, i), body(plain, i), 0.01f)) << nameOf(everyColor[i]);
}

}  // namespace
}  // namespace huedrop::test
