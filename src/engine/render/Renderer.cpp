#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/GlPlatform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureChanges.h"
#include "engine/render/UiPass.h"
#include "engine/render/WorldPass.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"

#include "engine/render/Gl.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace engine {

namespace {
constexpr Color emptyClear{0.16f, 0.17f, 0.24f, 1.0f};
}

Renderer::Renderer()
    : textures_(std::make_unique<TextureCache>()), text_(std::make_unique<TextRenderer>(&textures_->atlas())),
      quads_(std::make_unique<QuadBatch>()), world_(std::make_unique<WorldPass>(*quads_, *textures_)),
      ui_(std::make_unique<UiPass>(*quads_, *textures_, *text_)) {
    quads_->setAtlas(&textures_->atlas());
    // Every program is made: the compiler goes before any picture, label or frame
    // is, so that the memory it held (several MB, with its built-in functions) is
    // what they reuse rather than what they come on top of.
    GlPlatform::releaseShaderCompiler();
}

Renderer::~Renderer() = default;

long long Renderer::drawCalls() const { return quads_->drawCalls() + world_->drawCalls(); }
std::size_t Renderer::texturesHeld() const { return textures_->size(); }
std::size_t Renderer::labelsHeld() const { return text_->cached(); }
bool Renderer::textAvailable() const { return text_->available(); }

void Renderer::draw(int width, int height) {
    if (Scene* scene = SceneManager::current().activeScene()) {
        drawScene(*scene, width, height);
        return;
    }
    glViewport(0, 0, width, height);
    glClearColor(emptyClear.r, emptyClear.g, emptyClear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::warmUp() { world_->warmUp(); }

void Renderer::paintAhead(int width, int height) {
    Scene* scene = SceneManager::current().activeScene();
    if (!scene || width <= 0 || height <= 0) return;
    FrameDamage walk;  // the draws are folded in here and forgotten
    walk.begin(width, height);
    quads_->record(&walk);
    textures_->note(true);
    text_->note(true);
    drawPasses(*scene, width, height, nullptr, true);
    text_->note(false);
    textures_->note(false);
    quads_->record(nullptr);
    text_->makeNoted();
    textures_->makeNoted();
}

void Renderer::paintIdle(double budgetSeconds) {
    const Scene* scene = SceneManager::current().activeScene();
    if (!scene || !text_->available()) return;
    // Once every label is made, a walk now and then keeps them from ageing out
    // and finds the labels of new objects and new words.
    constexpr long long walkEvery = 30;
    if (scene == idleScene_ && frames_ < idleWalkDue_) return;
    idleScene_ = scene;
    // Between frames: what goes into the atlas now is drawn from it from the next frame on.
    textures_->atlas().beginFrame();
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(budgetSeconds);
    bool spent = false;
    scene->forEachObject([&](const GameObject& object) {
        if (spent) return;
        const auto itemStart = std::chrono::steady_clock::now();
        bool made = false;
        if (const Image* image = object.getComponent<Image>(); image && image->sprite) made = textures_->prepare(image->sprite);
        if (const Text* text = object.getComponent<Text>(); text && !text->text.empty())
            made = text_->prepare(text->runs(), TextLayout::pixelSize(*text, Canvas::textScaleFor(object))) || made;
        if (!made) return;
        // One label or picture takes from a fraction of a millisecond to some fifteen
        // (a face opened at a new size): the next is begun only if one as long fits.
        const auto now = std::chrono::steady_clock::now();
        spent = (now - start) + (now - itemStart) >= budget;
    });
    // Spent: the walk goes on in the next frame; else all is made until the next walk.
    idleWalkDue_ = spent ? frames_ : frames_ + walkEvery;
}

void Renderer::prime() {
    quads_->prime();
    // A menu's first frame has no mesh: the driver's code for them waits for warmUp(), after it.
    const Scene* scene = SceneManager::current().activeScene();
    if (scene && scene->findComponent<MeshRenderer>()) world_->warmUp();
    // Sent off now: the first frame's pictures go into the atlas these draws read,
    // and a write into a texture with draws still queued waits for them.
    glFlush();
}

std::uint64_t Renderer::advance(int width, int height) {
    Scene* scene = SceneManager::current().activeScene();
    if (!scene) return 0;
    if (!startParticleStep()) return FrameSignature::of(*scene, width, height);
    // One walk for both: on a paused frame, reaching every object costs more than what is done there.
    const float dt = float(Clock::current().deltaTime());
    return FrameSignature::of(*scene, width, height, [dt](GameObject& object) { simulate(object, dt); });
}

bool Renderer::startParticleStep() {
    const Clock& clock = Clock::current();
    if (clock.frameCount() == simulatedFrame_) return false;
    simulatedFrame_ = clock.frameCount();
    return true;
}

void Renderer::simulate(GameObject& object, float dt) {
    if (!object.activeInHierarchy()) return;
    if (auto* effect = object.getComponent<ParticleSystem>()) effect->simulate(dt);
}

void Renderer::advanceParticles(Scene& scene) {
    if (!startParticleStep()) return;
    const float dt = float(Clock::current().deltaTime());
    // No list is made: simulating never adds or removes objects.
    scene.forEachObject([dt](GameObject& object) { simulate(object, dt); });
}

void Renderer::drawScene(Scene& scene, int width, int height) {
    if (width <= 0 || height <= 0) return;
    advanceParticles(scene);
    drawPasses(scene, width, height);
    endFrame();
}

std::vector<FrameDamage::Box> Renderer::drawChanges(int width, int height) {
    Scene* scene = SceneManager::current().activeScene();
    if (!scene || width <= 0 || height <= 0) {
        draw(width, height);
        damage_.forget();
        return {FrameDamage::Box{0, 0, std::max(0, width), std::max(0, height)}};
    }
    advanceParticles(*scene);
    // The frame's draws folded into its tiles, none sent to the driver. Labels
    // and pictures first seen here go into the atlas before anything reads it.
    damage_.begin(width, height);
    quads_->record(&damage_);
    drawPasses(*scene, width, height, nullptr);
    quads_->record(nullptr);
    // Texture space let go and written since may now show other pixels under a
    // draw that looks the same. (Written where nothing was, it shows only under
    // draws that are new.)
    const std::uint64_t writes = TextureChanges::writes(), releases = TextureChanges::releases();
    if (writes != writesShown_ && releases != releasesShown_) damage_.forget();
    writesShown_ = writes;
    releasesShown_ = releases;
    const std::vector<FrameDamage::Box> boxes = damage_.finish();
    for (const FrameDamage::Box& box : boxes) drawPasses(*scene, width, height, &box);
    endFrame();
    return boxes;
}

void Renderer::forgetTarget() { damage_.forget(); }

void Renderer::endFrame() {
    text_->endFrame();
    if (++frames_ % 300 == 0) textures_->collect();
}

void Renderer::prepare(int width, int height) {
    Scene* scene = SceneManager::current().activeScene();
    if (!scene || width <= 0 || height <= 0) return;
    // The frame as the driver would take it, every primitive dropped before a
    // pixel: its labels are made and its pictures uploaded now, not in the first
    // frame. The particles stay where they are, and the frame is not counted.
    glEnable(GL_RASTERIZER_DISCARD);
    drawPasses(*scene, width, height, nullptr, true);
    glDisable(GL_RASTERIZER_DISCARD);
    // What that pass drew from textures of their own joins the atlas, as at the
    // start of a second frame, and in the same order: the first frame draws as every later one does.
    textures_->beginFrame();
    text_->beginFrame();
    glFlush();
}

void Renderer::drawPasses(Scene& scene, int width, int height, const FrameDamage::Box* box, bool everything) {
    textures_->beginFrame();
    text_->beginFrame();

    const Camera* camera = nullptr;
    std::vector<const Canvas*> canvases;
    for (GameObject* object : scene.objects()) {
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        if (!camera) camera = object->getComponent<Camera>();
        if (const auto* canvas = object->getComponent<Canvas>()) canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    glViewport(0, 0, width, height);
    if (box) {
        const Rect bounds{float(box->x), float(box->y), float(box->width), float(box->height)};
        ui_->setTarget(width, height, &bounds);
    } else {
        ui_->setTarget(width, height, nullptr);
    }
    quads_->keepWithin(box, width, height);
    ui_->clearBeforeFirstDraw(camera ? camera->clearColor : emptyClear);

    auto behind = std::partition_point(canvases.begin(), canvases.end(), [](const Canvas* c) { return c->sortingOrder < 0; });
    // Under a canvas that hides everything drawn before it, nothing is drawn.
    auto first = canvases.begin();
    bool worldHidden = false;
    if (!everything)
        for (auto it = canvases.end(); it != canvases.begin();)
            if (ui_->hidesAllBehind(**--it, width, height)) {
                first = it;
                worldHidden = it >= behind;
                break;
            }
    for (auto it = first; it < behind; ++it) ui_->draw(**it, width, height);
    if (camera && !worldHidden) {
        ui_->clearIfPending();
        world_->draw(scene, *camera, width, height);
    }
    for (auto it = std::max(first, behind); it != canvases.end(); ++it) ui_->draw(**it, width, height);
    ui_->clearIfPending();
    quads_->flush();
    quads_->keepWithin(nullptr, width, height);
}

}  // namespace engine
