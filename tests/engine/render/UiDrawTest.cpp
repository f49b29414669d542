/*
 * Draws small scenes through RenderFixture and reads pixels back to check how the interface is
 * laid out, blended, ordered and skipped when hidden. Each test builds its canvases and boxes in
 * loadScene, calls draw at a chosen target size and compares single pixels, whole pictures or draw
 * counts. Positions are given in the 540 x 960 reference canvas and have to be scaled to the
 * target by hand: 270, 480 is pixel 45, 80 at 90 x 160. Component pointers kept from a loadScene
 * callback belong to that scene, and are used to change it between two draws.
 */
#include "RenderFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Raster.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

GameObject& canvas(Scene& scene, int order = 0) {
    GameObject& object = scene.createObject("Canvas " + std::to_string(order));
    // The order decides which canvas covers which; a negative one puts the canvas behind the
    // world.
    object.addComponent<Canvas>().sortingOrder = order;
    object.addComponent<RectTransform>().stretch();
    return object;
}

// A box in reference pixels of the 540 x 960 canvas; drawn at 90 x 160 it is a sixth of that.
GameObject& box(GameObject& parent, glm::vec2 centre, glm::vec2 size, Color color) {
    GameObject& object = parent.scene().createObject("Box", &parent);
    auto& rect = object.addComponent<RectTransform>();
    // With both anchors on one point the parent's size plays no part: sizeDelta is the whole size
    // and anchoredPosition the distance from the parent's corner. A size of 120 around 270 spans
    // 210 to 330, which is pixels 35 to 55 at 90 wide.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    object.addComponent<Image>().color = color;
    return object;
}

const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};

// A world: a green block in the middle of a camera's view.
void greenCube(Scene& scene) {
    GameObject& cam = scene.createObject("Camera");
    cam.setPosition({0, 0, 50});
    cam.addComponent<Camera>().orthographicSize = 10;
    GameObject& cube = scene.createObject("Cube");
    cube.setLocalScale(glm::vec3(4));
    cube.addComponent<MeshRenderer>().material = std::make_shared<Material>(Material{"g", Color{0, 1, 0, 1}});
}

class UiDrawTest : public RenderFixture {};

TEST_F(UiDrawTest, ImagesLandWhereTheLayoutSaysAndChildrenDrawOverParents) {
    loadScene([](Scene& s) {
        GameObject& root = canvas(s);
        GameObject& back = box(root, {270, 480}, {540, 960}, red);
        box(back, {270, 480}, {120, 120}, blue);
    });
    Picture p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45, 80), blue));
    // The blue box reaches 10 pixels from the centre, so 15 to the side is already its parent.
    EXPECT_TRUE(near(p.at(45 + 15, 80), red));
    EXPECT_TRUE(near(p.at(2, 2), red));
}

TEST_F(UiDrawTest, CanvasGroupAlphaHalfBlendsTheBranchOverWhatIsBelow) {
    CanvasGroup* group = nullptr;
    loadScene([&](Scene& s) {
        GameObject& root = canvas(s);
        box(root, {270, 480}, {540, 960}, blue);
        GameObject& top = box(root, {270, 480}, {540, 960}, red);
        // The group sits on the upper box, not on the canvas, so the blue box below keeps its full
        // alpha.
        group = &top.addComponent<CanvasGroup>();
        group->alpha = 0.5f;
    });
    // Half of red over blue: 0.5 x (1, 0, 0) + 0.5 x (0, 0, 1).
    EXPECT_TRUE(near(draw().at(45, 80), Color{0.5f, 0, 0.5f, 1}));
    group->alpha = 0.0f;
    EXPECT_TRUE(near(draw().at(45, 80), blue));
}

TEST_F(UiDrawTest, TintedSpriteMultipliesItsPixels) {
    loadScene([](Scene& s) {
        GameObject& root = canvas(s);
        Raster grey(8, 8);
        grey.roundedRect({0, 0}, {8, 8}, 0, Color{0.5f, 0.5f, 0.5f, 1});
        GameObject& b = box(root, {270, 480}, {540, 960}, Color{1, 0, 0, 1});
        b.requireComponent<Image>().sprite = grey.toSprite("grey");
    });
    // The grey of 0.5 times the red tint leaves 0.5 in red and nothing in the other channels.
    EXPECT_TRUE(near(draw().at(45, 80), Color{0.5f, 0, 0, 1}));
}

TEST_F(UiDrawTest, AMostlyClearPictureDrawnByItsShowingTilesGivesThePixelsOfOneDrawnWhole) {
    // Two pictures alike in their left eighth: the sparse one (a few shapes, the
    // rest clear) is drawn by its tiles, the other (the rest filled) whole, as
    // much of it lies past the target's right edge. Drawn twice their size, the
    // targets' left columns read only texels the two share.
    auto shapes = [](Raster& r) {
        r.circle({14, 40}, 9, Color{1, 0.2f, 0.1f, 0.9f});
        r.line({2, 120}, {30, 200}, 3, Color{0.1f, 0.3f, 1, 0.6f});
        r.roundedRect({16, 230}, {1, 1}, 0, Color{1, 1, 1, 0.3f});  // one faint texel on a tile's edge
    };
    // Taller than the atlas takes: each has a texture of its own.
    Raster sparse(256, 320), filled(256, 320);
    shapes(sparse);
    shapes(filled);
    // The fill starts at column 40, beyond what the compared pixels read. At twice the size, pixel
    // 71 has its centre at texel 35.75, so a linear filter reaches texel 36 at most.
    filled.roundedRect({40, 0}, {216, 320}, 0, Color{0.3f, 0.9f, 0.4f, 1});
    auto scene = [&](SpriteRef picture) {
        loadScene([picture](Scene& s) {
            GameObject& root = canvas(s);
            box(root, {270, 480}, {540, 960}, Color{0.2f, 0.1f, 0.3f, 1});
            box(root, {256, 480}, {512, 640}, Color{1, 1, 1, 1}).requireComponent<Image>().sprite = picture;
        });
    };
    scene(sparse.toSprite("sparse"));
    const Picture tiles = draw(540, 960);
    scene(filled.toSprite("filled"));
    const Picture whole = draw(540, 960);
    int shown = 0;
    // Rows above and below the picture, which spans 160 to 800, are compared too; both scenes show
    // the same backdrop there.
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 2 * 36; ++x) {
            const std::uint32_t a = tiles.pixels[std::size_t(y * 540 + x)], b = whole.pixels[std::size_t(y * 540 + x)];
            ASSERT_EQ(a, b) << "at " << x << "," << y;
            // Pixel 0 lies outside the picture and holds the backdrop colour. Counting what
            // differs from it keeps two blank drawings from passing as equal.
            shown += a != whole.pixels[0] ? 1 : 0;
        }
    EXPECT_GT(shown, 500) << "the shapes were drawn";
}

TEST_F(UiDrawTest, ASeeThroughPictureOfOneColourBlendsAsItsTintedPixelsWould) {
    Raster teal(8, 8);
    teal.roundedRect({0, 0}, {8, 8}, 0, Color::rgb255(0, 128, 128));
    const SpriteRef plain = teal.toSprite("teal");
    loadScene([&](Scene& s) {
        GameObject& root = canvas(s);
        box(root, {270, 480}, {540, 960}, red);
        box(root, {270, 480}, {540, 960}, Color{1, 1, 1, 0.5f}).requireComponent<Image>().sprite = plain;
        // Lies over the teal in one corner only, so the first probe sees one blend and the second
        // sees two.
        box(root, {90, 90}, {180, 180}, Color{0, 0, 1, 0.25f});  // no picture: plain white tinted
    });
    const Picture p = draw();
    // Green and blue of teal are 128 / 255, about 0.502, and at alpha 0.5 they add about 0.251 to
    // the red below, itself halved to 0.5.
    const float half = 128.0f / 255.0f * 0.5f;
    EXPECT_TRUE(near(p.at(45, 80), Color{0.5f, half, half, 1}, 0.01f));
    // The second blend keeps 0.75 of that: red 0.5 becomes 0.375, green 0.251 about 0.188, and
    // blue the same plus 0.25, about 0.438.
    EXPECT_TRUE(near(p.at(10, 10), Color{0.375f, 0.75f * half, 0.75f * half + 0.25f, 1}, 0.01f));
}

TEST_F(UiDrawTest, APlatesMiddleOfOneColourFilledWithoutItsTextureGivesThePixelsOfOneFilledFromIt) {
    // Two plates alike but for one texel in the very middle, which keeps the
    // second's middle from being one colour: it is drawn from the texture, the
    // first without. Away from that texel's reach every pixel is the same, see-through or not.
    Raster plain(96, 96), marked(96, 96);
    for (Raster* r : {&plain, &marked}) r->roundedRect({0, 0}, {96, 96}, 28, Color{1, 1, 1, 1});
    // Painted after the shared shape, so the two plates differ in this texel and nowhere else.
    marked.roundedRect({48, 48}, {1, 1}, 0, Color{0, 0, 0, 1});
    for (const float alpha : {1.0f, 0.6f}) {
        SCOPED_TRACE(alpha);
        auto scene = [&](SpriteRef plate) {
            loadScene([plate, alpha](Scene& s) {
                GameObject& root = canvas(s);
                box(root, {270, 480}, {540, 960}, red);
                box(root, {270, 480}, {400, 300}, Color{0.2f, 0.4f, 1, alpha}).requireComponent<Image>().sprite = plate;
            });
        };
        scene(plain.toSprite("plain.9"));
        const Picture flat = draw(540, 960);
        scene(marked.toSprite("marked.9"));
        const Picture textured = draw(540, 960);
        int differ = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                // The plate is stretched over 400 x 300, so one dark texel spreads over several
                // pixels around the centre. Leaving out 23 pixels to each side keeps that spread
                // from counting as a difference.
                if (std::abs(x - 270) < 24 && std::abs(y - 480) < 24) continue;  // the marked texel's reach
                const std::size_t i = std::size_t(y * 540 + x);
                differ += flat.pixels[i] != textured.pixels[i] ? 1 : 0;
            }
        EXPECT_EQ(differ, 0);
        // Blended over the red backdrop: at alpha 0.6 this is 0.12 + 0.4 = 0.52 in red, 0.24 in
        // green and 0.6 in blue.
        EXPECT_TRUE(near(flat.at(270, 400), Color{0.2f * alpha + (1 - alpha), 0.4f * alpha, alpha, 1}, 0.01f));
        // The loop above skipped the centre, so it is checked here against a pixel of the plate
        // away from it.
        EXPECT_TRUE(near(flat.at(270, 480), flat.at(300, 400))) << "the middle is one colour";
    }
}

TEST_F(UiDrawTest, CanvasesDrawBySortingOrderAndNegativeOnesBehindTheWorld) {
    loadScene([](Scene& s) {
        greenCube(s);
        // The order 5 canvas is made before the order 1 canvas on purpose: drawing in creation
        // order would put red on top and fail the check at 15, 15.
        GameObject& over = canvas(s, 5);
        box(over, {90, 90}, {120, 120}, blue);
        GameObject& under = canvas(s, 1);
        box(under, {90, 90}, {180, 180}, red);
        GameObject& behind = canvas(s, -1);
        box(behind, {270, 480}, {540, 960}, Color{1, 1, 1, 1});
    });
    Picture p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45, 80), Color{0, 1, 0, 1})) << "the world covers the background canvas";
    EXPECT_TRUE(near(p.at(80, 150), Color{1, 1, 1, 1}));
    EXPECT_TRUE(near(p.at(15, 15), blue)) << "sorting order 5 is over order 1 though created first";
    // At a sixth of the size red spans 0 to 30 and blue 5 to 25, so 27 is past blue but still on
    // red.
    EXPECT_TRUE(near(p.at(27, 27), red));
}

// A world and canvases under a cover canvas whose first child is a full-screen
// picture, and a canvas over the cover; how the cover is made is the case's.
struct CoverCase {
    // The defaults describe a cover that hides everything; each other case changes one property
    // that lets something through, and sets hides to false.
    const char* name;
    float groupAlpha = 1.0f;
    Color tint{1, 1, 1, 1};
    bool gradient = true;  // else a picture with a transparent corner
    glm::vec2 size{540, 960};
    bool hides = true;
};

void buildCovered(Scene& s, const CoverCase& c, bool withWhatIsBehind) {
    if (withWhatIsBehind) {
        // The camera comes with the block, so without what is behind the scene holds canvases
        // only. The two pictures can then be equal only if the cover hides every pixel of the
        // world and the lower canvases.
        greenCube(s);
        box(canvas(s, -1), {270, 480}, {540, 960}, red);
        box(canvas(s, 3), {90, 90}, {180, 180}, blue);
    }
    GameObject& cover = canvas(s, 10);
    cover.addComponent<CanvasGroup>().alpha = c.groupAlpha;
    Raster r(4, 16);
    if (c.gradient) {
        r.verticalGradient({Color{0.9f, 0.8f, 0.2f, 1}, Color{0.2f, 0.6f, 0.9f, 1}});
    } else {
        // The rounding leaves the corner texels clear while the rest is opaque, so only the
        // picture's own pixels tell that it does not hide everything.
        r.roundedRect({0, 0}, {4, 16}, 2, Color{0.2f, 0.6f, 0.9f, 1});
    }
    GameObject& picture = box(cover, {270, 480}, c.size, c.tint);
    picture.getComponent<Image>()->sprite = r.toSprite("cover");
    box(canvas(s, 20), {450, 870}, {60, 60}, Color{1, 1, 1, 1});
}

TEST_F(UiDrawTest, ACoverOfOpaquePixelsOverTheWholeTargetHidesWhatIsBehindItAndOnlyThat) {
    const CoverCase cases[] = {
        {"opaque gradient"},
        {"translucent group", 0.6f, {1, 1, 1, 1}, true, {540, 960}, false},
        {"translucent tint", 1.0f, {1, 1, 1, 0.6f}, true, {540, 960}, false},
        {"picture with a transparent corner", 1.0f, {1, 1, 1, 1}, false, {540, 960}, false},
        {"short of the bottom", 1.0f, {1, 1, 1, 1}, true, {540, 900}, false},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        loadScene([&](Scene& s) { buildCovered(s, c, true); });
        // drawCalls keeps counting across draws and scenes, so each draw is measured as a
        // difference.
        long long before = renderer_->drawCalls();
        const Picture covered = draw(90, 160);
        const long long coveredDraws = renderer_->drawCalls() - before;
        loadScene([&](Scene& s) { buildCovered(s, c, false); });
        before = renderer_->drawCalls();
        const Picture alone = draw(90, 160);
        const long long aloneDraws = renderer_->drawCalls() - before;
        EXPECT_TRUE(near(covered.at(75, 145), Color{1, 1, 1, 1})) << "the canvas over the cover is drawn";
        if (c.hides) {
            EXPECT_EQ(covered.pixels, alone.pixels);
            // Equal pixels alone would also come from drawing everything and painting over it; the
            // equal count shows that the hidden parts were skipped.
            EXPECT_EQ(coveredDraws, aloneDraws) << "what the cover hides was drawn all the same";
        } else {
            EXPECT_NE(covered.pixels, alone.pixels) << "what shows past the cover was left out";
            EXPECT_GT(coveredDraws, aloneDraws);
        }
    }
}

TEST_F(UiDrawTest, APressedButtonIsSmallerAndDarkerAndAnOffOneFaded) {
    Button* button = nullptr;
    loadScene([&](Scene& s) {
        GameObject& root = canvas(s);
        box(root, {270, 480}, {540, 960}, Color{0, 0, 0, 1});
        GameObject& b = box(root, {270, 480}, {300, 300}, Color{1, 1, 1, 1});
        button = &b.addComponent<Button>();
    });
    Picture up = draw();
    // Set directly on the component, with no event system in the scene, so this tests the drawing
    // of the state and not how a press is found.
    button->pressed = true;
    Picture down = draw();
    EXPECT_LT(down.at(45, 80).r, up.at(45, 80).r - 0.1f) << "not darker";
    // 300 reference units are 50 pixels, from 20 to 70, so pixel 21 is just inside the left edge.
    // Even a slight shrink uncovers the black backdrop there.
    EXPECT_TRUE(near(up.at(45 - 24, 80), Color{1, 1, 1, 1}));
    EXPECT_TRUE(near(down.at(45 - 24, 80), Color{0, 0, 0, 1})) << "not smaller";
    button->pressed = false;
    button->interactable = false;
    const Color off = draw().at(45, 80);
    // The bounds are loose: over black the faded button must be neither gone nor as bright as the
    // usable one.
    EXPECT_GT(off.r, 0.2f);
    EXPECT_LT(off.r, 0.8f);
}

TEST_F(UiDrawTest, TheKeyboardsFocusIsRingedUntilAPress) {
    EventSystem* events = nullptr;
    loadScene([&](Scene& s) {
        events = &s.createObject("EventSystem").addComponent<EventSystem>();
        GameObject& root = canvas(s);
        box(root, {270, 480}, {540, 960}, Color{0, 0, 0, 1});
        box(root, {270, 480}, {300, 300}, blue).addComponent<Button>();
    });
    // 540 x 960 drawn at 270 x 480: the button spans x 60..210, its ring lies just outside.
    const int ringX = 60 - 2, y = 240;
    EXPECT_TRUE(near(draw(270, 480).at(ringX, y), Color{0, 0, 0, 1})) << "no ring before the keyboard moves";
    Input& input = Input::current();
    // The navigation and the later press each get an input frame of their own, so process sees
    // them one at a time.
    input.beginFrame();
    input.pressNavigation(Input::Navigation::Next);
    events->process(input);
    ASSERT_TRUE(events->focusVisible());
    const Picture ringed = draw(270, 480);
    EXPECT_GT(ringed.at(ringX, y).r, 0.8f) << "the light ring";
    EXPECT_GT(ringed.at(ringX, y).g, 0.6f);
    EXPECT_TRUE(near(ringed.at(135, y), blue)) << "the button itself is drawn as before";
    input.beginFrame();
    // In pixels of the 270 x 480 target this is the button's centre, so the ring goes even when
    // the press lands on the focused button itself.
    input.press({135, 240});
    events->process(input);
    EXPECT_TRUE(near(draw(270, 480).at(ringX, y), Color{0, 0, 0, 1})) << "a press hides the ring";
}

TEST_F(UiDrawTest, TextShowsInItsBoxInItsColour) {
    if (!renderer_->textAvailable()) GTEST_SKIP() << "no font";
    loadScene([](Scene& s) {
        GameObject& root = canvas(s);
        box(root, {270, 480}, {540, 960}, Color{0, 0, 0, 1});
        GameObject& label = s.createObject("Label", &root);
        auto& rect = label.addComponent<RectTransform>();
        // Anchored at the middle with no offset, the label is centred on the canvas. At a third of
        // the size its 300 units are 100 rows, 110 to 210.
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.sizeDelta = {540, 300};
        auto& text = label.addComponent<Text>();
        text.text = "<b>88</b>";
        text.fontSize = 300;
        text.color = Color{0, 1, 0, 1};
    });
    Picture p = draw(180, 320);
    int green = 0, elsewhere = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 180; ++x) {
            // The thresholds pass over the dim pixels at glyph edges and count only those close to
            // full green.
            const bool lit = p.at(x, y).g > 0.8f && p.at(x, y).r < 0.3f;
            // The band is the label's box plus 5 rows on each side; columns are not limited, as
            // the box is as wide as the canvas.
            if (lit && y > 160 - 55 && y < 160 + 55) ++green;
            else if (lit) ++elsewhere;
        }
    EXPECT_GT(green, 500);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(UiDrawTest, BoldRunsUseTheBoldFace) {
    TextRenderer text;
    if (!text.available()) GTEST_SKIP() << "no font";
    const TextTexture* regular = text.render({{"HUEDROP", false}}, 40);
    ASSERT_NE(regular, nullptr);
    // Copied out now, so the comparisons below do not rely on the first texture outliving later
    // renders.
    const int regularWidth = regular->width;
    const TextTexture* bold = text.render({{"HUEDROP", true}}, 40);
    ASSERT_NE(bold, nullptr);
    EXPECT_GT(bold->width, regularWidth);
    const TextTexture* mixed = text.render({{"HUE", false}, {"DROP", true}}, 40);
    ASSERT_NE(mixed, nullptr);
    // Only DROP is bold here, so the width has to fall between all regular and all bold; using one
    // face for the whole line would match one of the ends.
    EXPECT_GT(mixed->width, regularWidth);
    EXPECT_LT(mixed->width, bold->width);
    // No runs means nothing to draw, and the result is null instead of an empty texture, so
    // callers have to check it.
    EXPECT_EQ(text.render({}, 40), nullptr);
}

}  // namespace
}  // namespace engine::test
