#include "RenderFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldPass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::test {
namespace {

const Color background = Color::rgb255(20, 20, 20);
const Color blue = Color::rgb255(121, 168, 225);

GameObject& camera(Scene& scene, float size = 10.0f) {
    GameObject& object = scene.createObject("Camera");
    object.setPosition({0, 0, 50});
    auto& cam = object.addComponent<Camera>();
    cam.orthographicSize = size;
    cam.clearColor = background;
    return object;
}

GameObject& cube(Scene& scene, glm::vec3 at, float edge, Color color) {
    GameObject& object = scene.createObject("Cube");
    object.setPosition(at);
    object.setLocalScale(glm::vec3(edge));
    object.addComponent<MeshRenderer>().material = std::make_shared<Material>(Material{"m", color});
    return object;
}

class WorldDrawTest : public RenderFixture {};

TEST_F(WorldDrawTest, CubeFaceShowsItsMaterialColourAndTheBevelFrameIt) {
    loadScene([](Scene& s) {
        camera(s);
        cube(s, {0, 0, 0}, 8.0f, blue);
    });
    Picture p = draw(90, 160);
    // 160 px for 20 units: the 8-unit cube spans 64 px around the centre.
    EXPECT_TRUE(near(p.at(45, 80), blue));
    EXPECT_TRUE(near(p.at(5, 5), background));
    EXPECT_TRUE(near(p.at(45, 80 + 40), background));
    // The upper bevel is lit, the lower one shaded.
    const Color top = p.at(45, 80 - 30), bottom = p.at(45, 80 + 30);
    EXPECT_GT(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b + 0.2f);
}

TEST_F(WorldDrawTest, CameraPositionAndSizeFrameTheWorld) {
    GameObject* cam = nullptr;
    loadScene([&](Scene& s) {
        cam = &camera(s, 20.0f);
        cube(s, {10, 0, 0}, 4.0f, blue);
    });
    // Size 20: 160 px for 40 units, so the cube at x = 10 sits 40 px right of the centre.
    Picture p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45 + 40, 80), blue));
    EXPECT_TRUE(near(p.at(45, 80), background));
    // Moving the camera onto the cube brings it to the centre (as a shake moves it).
    cam->setPosition({10, 0, 50});
    p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45, 80), blue));
}

TEST_F(WorldDrawTest, ADrawScaleSquashesThePictureAboutItsOffsetAndLeavesTheTransform) {
    GameObject* block = nullptr;
    loadScene([&](Scene& s) {
        camera(s);
        block = &cube(s, {0, 0, 0}, 8.0f, blue);
    });
    // Half as tall, shifted down by a quarter of its height: the bottom edge stays put.
    auto& mesh = block->requireComponent<MeshRenderer>();
    mesh.drawScale = {1.0f, 0.5f, 1.0f};
    mesh.drawOffset = {0.0f, -0.25f, 0.0f};
    Picture p = draw(90, 160);
    // 8 px per unit: the cube spans y 80 - 32 .. 80 + 32 unsquashed; now 80 .. 80 + 32.
    EXPECT_TRUE(near(p.at(45, 80 + 16), blue));
    EXPECT_TRUE(near(p.at(45, 80 - 16), background));
    EXPECT_TRUE(near(p.at(45 + 20, 80 + 16), blue)) << "as wide as before";
    EXPECT_TRUE(near(p.at(45 + 36, 80 + 16), background));
    EXPECT_EQ(block->localScale(), glm::vec3(8.0f));
    EXPECT_EQ(block->position(), glm::vec3(0.0f));
}

TEST_F(WorldDrawTest, AFacePictureLiesOnTheFrontFaceOverItsColourByItsAlpha) {
    // Two by two pixels: the upper left opaque red, the lower right half white, the rest clear.
    auto picture = std::make_shared<Sprite>();
    picture->width = picture->height = 2;
    picture->pixels = {0xff0000ffu, 0x00000000u, 0x00000000u, 0x80ffffffu};
    GameObject* block = nullptr;
    loadScene([&](Scene& s) {
        camera(s);
        block = &cube(s, {0, 0, 0}, 8.0f, blue);
        block->requireComponent<MeshRenderer>().material = std::make_shared<Material>(Material{"m", blue, 24.0f, picture});
    });
    Picture p = draw(90, 160);
    // The 8-unit face spans 64 px around (45, 80); each picture pixel's centre lies 16 px off the middle.
    EXPECT_TRUE(near(p.at(45 - 16, 80 - 16), Color{1, 0, 0, 1}, 0.06f)) << "lit as the face is";
    EXPECT_TRUE(near(p.at(45 + 16, 80 - 16), blue)) << "a clear pixel leaves the colour";
    EXPECT_TRUE(near(p.at(45 - 16, 80 + 16), blue));
    const Color half{(blue.r + 1) / 2, (blue.g + 1) / 2, (blue.b + 1) / 2, 1};
    EXPECT_TRUE(near(p.at(45 + 16, 80 + 16), half, 0.05f)) << "half white over the colour";
    // The picture squashes with the block's picture.
    auto& mesh = block->requireComponent<MeshRenderer>();
    mesh.drawScale = {1.0f, 0.5f, 1.0f};
    mesh.drawOffset = {0.0f, -0.25f, 0.0f};
    p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45 - 16, 80 + 8), Color{1, 0, 0, 1}, 0.06f));
    EXPECT_TRUE(near(p.at(45 - 16, 80 + 24), blue));
}

TEST_F(WorldDrawTest, MaterialsShowTheirOwnPartsOfOnePictureAndAreDrawnTogether) {
    // One picture, two halves: opaque red on the left, opaque white on the right.
    auto sheet = std::make_shared<Sprite>();
    sheet->width = 2;
    sheet->height = 1;
    sheet->pixels = {0xff0000ffu, 0xffffffffu};
    auto part = [&](glm::vec2 lo, glm::vec2 hi) {
        auto m = std::make_shared<Material>(Material{"m", blue, 24.0f, sheet});
        m->faceMin = lo;
        m->faceMax = hi;
        return m;
    };
    loadScene([&](Scene& s) {
        camera(s);
        cube(s, {-3, 0, 0}, 2.0f, blue).requireComponent<MeshRenderer>().material = part({0.0f, 0.0f}, {0.5f, 1.0f});
        cube(s, {0, 0, 0}, 2.0f, blue);  // no picture, between the two
        cube(s, {3, 0, 0}, 2.0f, blue).requireComponent<MeshRenderer>().material = part({0.5f, 0.0f}, {1.0f, 1.0f});
    });
    const long long before = renderer_->drawCalls();
    Picture p = draw(90, 160);
    // 8 px a unit: the cubes' middles at x = 45 - 24, 45, 45 + 24.
    EXPECT_TRUE(near(p.at(45 - 24, 80), Color{1, 0, 0, 1}, 0.06f)) << "the left half, over the whole face";
    EXPECT_TRUE(near(p.at(45, 80), blue)) << "a plain face among them";
    EXPECT_TRUE(near(p.at(45 + 24, 80), Color{1, 1, 1, 1}, 0.06f)) << "the right half";
    EXPECT_EQ(renderer_->drawCalls() - before, 1) << "three cubes with faces from one picture, or none, are one draw";
}

TEST_F(WorldDrawTest, HiddenAndDisabledRenderersDrawNothing) {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    loadScene([&](Scene& s) {
        camera(s);
        a = &cube(s, {-5, 0, 0}, 4.0f, blue);
        b = &cube(s, {5, 0, 0}, 4.0f, blue);
    });
    a->setActive(false);
    b->requireComponent<MeshRenderer>().enabled = false;
    Picture p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45 - 20, 80), background));
    EXPECT_TRUE(near(p.at(45 + 20, 80), background));
}

TEST_F(WorldDrawTest, NarrowWindowStillShowsAPortraitFrameWidth) {
    // At 9:16 a size-10 camera sees x within +-5.6; a cube at x = 4.5 must stay in view on a 1:4 window.
    loadScene([](Scene& s) {
        camera(s);
        cube(s, {4.5f, 0, 0}, 1.0f, blue);
    });
    Picture p = draw(40, 160);
    bool seen = false;
    for (int x = 0; x < 40; ++x) seen = seen || near(p.at(x, 80), blue, 0.08f);
    EXPECT_TRUE(seen);
}

TEST_F(WorldDrawTest, SpriteIsTintedAndBlendsByItsAlpha) {
    SpriteRenderer* sprite = nullptr;
    loadScene([&](Scene& s) {
        camera(s);
        GameObject& object = s.createObject("Marker");
        sprite = &object.addComponent<SpriteRenderer>();
        sprite->size = {10, 2};
        sprite->color = Color{1, 0, 0, 1};
    });
    Picture p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45, 80), Color{1, 0, 0, 1}));
    EXPECT_TRUE(near(p.at(45, 80 - 20), background));
    sprite->color = Color{1, 1, 1, 0.5f};
    p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45, 80), Color{(1 + 20 / 255.0f) / 2, (1 + 20 / 255.0f) / 2, (1 + 20 / 255.0f) / 2, 1}));
    sprite->color = Color{1, 1, 1, 0};
    p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45, 80), background));
}

TEST_F(WorldDrawTest, ParticleBurstShowsItsStartColourAndFadesAway) {
    ParticleSystem* effect = nullptr;
    loadScene([&](Scene& s) {
        camera(s);
        GameObject& object = s.createObject("Burst");
        effect = &object.addComponent<ParticleSystem>();
        effect->settings.burstCount = 40;
        effect->settings.speed = 0.0f;
        effect->settings.size = 4.0f;
        effect->settings.lifetime = 0.5f;
        effect->startColor = Color{0, 1, 0, 1};
    });
    effect->play();
    Picture p = draw(90, 160);
    EXPECT_GT(p.at(45, 80).g, 0.6f);
    EXPECT_LT(p.at(45, 80).r, 0.3f);
    // A second of game time, a frame drawn each time: the renderer advances them as it draws.
    for (int i = 0; i < 60; ++i) {
        frame();
        p = draw(90, 160);
    }
    EXPECT_TRUE(effect->particles().empty());
    EXPECT_TRUE(near(p.at(45, 80), background));
}

TEST_F(WorldDrawTest, NearerThingsCoverFartherOnesWhateverTheirTreeOrder) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, yellow = Color::rgb255(230, 230, 50);
    auto sprite = [](Scene& s, glm::vec3 at, Color color) {
        GameObject& object = s.createObject("Sprite");
        object.setPosition(at);
        auto& r = object.addComponent<SpriteRenderer>();
        r.size = {3, 3};
        r.color = color;
    };
    loadScene([&](Scene& s) {
        camera(s);
        // In front of the cube though made before it.
        sprite(s, {-2, 0, 10}, red);
        cube(s, {0, 0, 0}, 4.0f, blue);
        // Behind the cube's front face though made after it.
        sprite(s, {2, 0, 1}, green);
        // A far cube made after the near one it overlaps.
        cube(s, {0, -2.5f, -20}, 4.0f, yellow);
    });
    // 8 px a unit, x = 0 at column 45 and y = 0 at row 80; the near cube spans -2 to 2.
    Picture p = draw(90, 160);
    EXPECT_TRUE(near(p.at(45 - 8, 80), red));     // the near sprite over the cube
    EXPECT_TRUE(near(p.at(45 + 8, 80), blue));    // the cube over the far sprite
    EXPECT_TRUE(near(p.at(45 + 24, 80), green));  // beside the cube the far sprite shows
    EXPECT_TRUE(near(p.at(45, 80 + 8), blue));    // the near cube over the far one where they overlap
    EXPECT_TRUE(near(p.at(45, 80 + 28), yellow)); // and the far one below it
}

TEST(ViewProjection, OrthographicSizeIsHalfTheVisibleHeight) {
    Scene scene("Maths");
    GameObject& object = scene.createObject("Camera");
    object.setPosition({3, 4, 10});
    auto& cam = object.addComponent<Camera>();
    cam.orthographicSize = 5.0f;
    const glm::mat4 vp = WorldPass::viewProjection(cam, 90, 160);
    const glm::vec4 top = vp * glm::vec4(3, 9, 0, 1);
    const glm::vec4 right = vp * glm::vec4(3 + 5.0f * 90 / 160, 4, 0, 1);
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);
    // A rolled camera turns the world the other way on screen.
    object.setLocalEulerAngles({0, 0, 90});
    const glm::vec4 rolled = WorldPass::viewProjection(cam, 90, 160) * glm::vec4(3, 9, 0, 1);
    EXPECT_NEAR(rolled.x, 5.0f / (5.0f * 90 / 160), 1e-4f);
}

}  // namespace
}  // namespace engine::test
