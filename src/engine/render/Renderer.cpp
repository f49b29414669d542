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
#include <cmath>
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

void Renderer::prepareFirstFrame(int width, int height) {
    paintAhead(width, height);
    prime();
    prepare(width, height);
}

void Renderer::paintAhead(int width, int height) {
    Scene* scene = SceneManager::current().activeScene();
    if (!scene || width <= 0 || height <= 0) return;
    textures_->note(true);
    text_->note(true);
    walk(*scene, width, height, QuadBatch::Mode::Discard, true);
    text_->note(false);
    textures_->note(false);
    list_.clear();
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
    walk(scene, width, height, QuadBatch::Mode::Draw);
    play(width, height);
    endFrame();
}

const std::vector<FrameDamage::Box>& Renderer::drawChanges(int width, int height) {
    Scene* scene = SceneManager::current().activeScene();
    if (!scene || width <= 0 || height <= 0) {
        draw(width, height);
        damage_.forget();
        whole_.assign(1, FrameDamage::Box{0, 0, std::max(0, width), std::max(0, height)});
        return whole_;
    }
    advanceParticles(*scene);
    // The frame's draws, made once and folded into its tiles before any is sent
    // to the driver: labels and pictures first seen here go into the atlas before anything reads it.
    walk(*scene, width, height, QuadBatch::Mode::Record);
    damage_.begin(width, height);
    list_.foldInto(damage_, width, height);
    // Texture space let go and written since may now show other pixels under a
    // draw that looks the same. (Written where nothing was, it shows only under
    // draws that are new.)
    const std::uint64_t writes = TextureChanges::writes(), releases = TextureChanges::releases();
    if (writes != writesShown_ && releases != releasesShown_) damage_.forget();
    writesShown_ = writes;
    releasesShown_ = releases;
    const std::vector<FrameDamage::Box>& boxes = damage_.finish();
    for (const FrameDamage::Box& box : boxes) play(width, height, &box);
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
    walk(*scene, width, height, QuadBatch::Mode::Draw, true);
    play(width, height);
    glDisable(GL_RASTERIZER_DISCARD);
    // What that pass drew from textures of their own joins the atlas, as at the
    // start of a second frame, and in the same order: the first frame draws as every later one does.
    textures_->beginFrame();
    text_->beginFrame();
    glFlush();
}

void Renderer::walk(Scene& scene, int width, int height, QuadBatch::Mode mode, bool everything) {
    textures_->beginFrame();
    text_->beginFrame();
    list_.clear();
    quads_->collectInto(&list_, mode);

    const Camera* camera = nullptr;
    canvases_.clear();
    scene.forEachObject([&](const GameObject& object) {
        if (!object.activeInHierarchy()) return;
        if (!camera) camera = object.getComponent<Camera>();
        if (const auto* canvas = object.getComponent<Canvas>()) canvases_.push_back(canvas);
    });
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    ui_->setTarget(width, height);
    ui_->clearBeforeFirstDraw(camera ? camera->clearColor : emptyClear);

    auto behind = std::partition_point(canvases_.begin(), canvases_.end(), [](const Canvas* c) { return c->sortingOrder < 0; });
    // Under a canvas that hides everything drawn before it, nothing is drawn.
    auto first = canvases_.begin();
    bool worldHidden = false;
    if (!everything)
        for (auto it = canvases_.end(); it != canvases_.begin();)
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
    for (auto it = std::max(first, behind); it != canvases_.end(); ++it) ui_->draw(**it, width, height);
    ui_->clearIfPending();
    quads_->flush();
    quads_->collectInto(nullptr, QuadBatch::Mode::Discard);
}

namespace {
// The scissor for a clip (nullptr: none) within a box of the target (nullptr: all of it), as GL counts, from the bottom.
void scissorTo(const Rect* clip, const FrameDamage::Box* box, int width, int height) {
    if (!clip && !box) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    float left = 0.0f, top = 0.0f, right = float(width), bottom = float(height);
    if (clip) {
        left = clip->x;
        top = clip->y;
        right = clip->x + clip->width;
        bottom = clip->y + clip->height;
    }
    int x = int(std::floor(left)), y = int(std::floor(top));
    int x1 = int(std::ceil(right)), y1 = int(std::ceil(bottom));
    if (box) {
        x = std::max(x, box->x);
        y = std::max(y, box->y);
        x1 = std::min(x1, box->x + box->width);
        y1 = std::min(y1, box->y + box->height);
    }
    const int w = std::max(0, x1 - x), h = std::max(0, y1 - y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, height - (y + h), w, h);
}
}  // namespace

void Renderer::play(int width, int height, const FrameDamage::Box* box) {
    quads_->upload(list_);
    world_->upload(list_);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Rect* clip = nullptr;
    scissorTo(clip, box, width, height);
    for (const DrawList::Step& step : list_.steps()) {
        switch (step.kind) {
        case DrawList::Kind::Clip:
            clip = step.whole ? nullptr : &step.clip;
            scissorTo(clip, box, width, height);
            break;
        case DrawList::Kind::Clear:
            if (clip) scissorTo(nullptr, box, width, height);
            glClearColor(step.color.r, step.color.g, step.color.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (clip) scissorTo(clip, box, width, height);
            break;
        case DrawList::Kind::Quads:
            if (!box || DrawList::reaches(step, *box)) quads_->draw(list_, step);
            break;
        case DrawList::Kind::Meshes:
            if (!box || DrawList::reaches(step, *box)) world_->draw(list_, step);
            break;
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
