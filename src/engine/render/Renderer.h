#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/QuadBatch.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Scene;
class TextRenderer;
class TextureCache;
class UiPass;
class WorldPass;

/// Draws a scene: canvases with a negative sorting order first (backgrounds),
/// then the world through the scene's camera, then the other canvases by
/// sorting order, each in tree order. Particle effects advance by the game's
/// frame time once per frame, however often the frame is drawn. A frame's draws
/// are made once, by one walk of the scene (a DrawList), then drawn whole or once
/// for each part that changed, under its scissor.
class Renderer {
public:
    /// Needs a current OpenGL 3.3 core context; throws std::runtime_error when a shader fails.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the active scene of the SceneManager (a plain clear when there is none)
    /// into the bound framebuffer of width x height pixels.
    void draw(int width, int height);
    /// Moves the particles on by this frame's game time (once per frame, also
    /// when the frame is not drawn) and returns the signature of what would be
    /// drawn at that size (FrameSignature; 0 without an active scene).
    std::uint64_t advance(int width, int height);
    void drawScene(Scene& scene, int width, int height);
    /// Into a target that still holds the last frame drawChanges() drew there
    /// (at this size, with nothing drawn over it since), draws again only the
    /// parts where this frame draws anything differently, and returns them
    /// (none when nothing differs; the whole target when that frame is not known).
    /// The target then holds the frame, as draw() would have left it.
    /// The boxes are good until the next call.
    const std::vector<FrameDamage::Box>& drawChanges(int width, int height);
    /// The target of drawChanges() no longer holds its last frame.
    void forgetTarget();
    /// Has the driver make the code the first frame did not need (that of meshes,
    /// on a menu), into the bound framebuffer, reaching no pixel: called once that
    /// frame is shown, in a frame that draws nothing where one comes soon.
    void warmUp();
    /// Before the first frame, into the bound framebuffer, drawing no pixel and
    /// moving no particle: paints the active scene's labels and new pictures of
    /// its first frame at this size (beside the driver making its code, on workers
    /// where there are any), has the driver make its code for what that frame
    /// draws with (quads, and meshes where the scene holds any), and puts the
    /// labels and pictures where that frame draws them from. The first frame then
    /// draws, and costs, as every later one does.
    void prepareFirstFrame(int width, int height);
    /// After a frame is shown, where labels are painted on the frame's own thread:
    /// paints the active scene's labels and uploads its pictures that no frame has
    /// drawn yet (a closed panel, another page of a carousel, a faded-out picture)
    /// for about `budgetSeconds`, a few each frame, so that none is made in the
    /// frame that first shows it. Labels painted so stay while their objects do.
    void paintIdle(double budgetSeconds);

    /// Draw calls so far, and textures and labels held (for benchmarks and tests).
    long long drawCalls() const;
    std::size_t texturesHeld() const;
    std::size_t labelsHeld() const;
    bool textAvailable() const;

private:
    void advanceParticles(Scene& scene);
    // The frame's passes over the scene, made into list_ (to be used as `mode`
    // says). Unless everything is to be made ready, what a canvas hides whole (a
    // cover at full opacity) is left out.
    void walk(Scene& scene, int width, int height, QuadBatch::Mode mode, bool everything = false);
    // Draws list_ into the bound framebuffer; within a box of it where one is given.
    void play(int width, int height, const FrameDamage::Box* box = nullptr);
    // prepareFirstFrame()'s three stages, in their order: the walk that notes the
    // frame's labels and pictures, the driver's code, and the frame drawn with no pixel reached.
    void paintAhead(int width, int height);
    void prime();
    void prepare(int width, int height);
    // After a frame's passes: labels age, and pictures long unused go.
    void endFrame();
    // Whether this frame's particle step is still to come (and from now on, taken).
    bool startParticleStep();
    static void simulate(GameObject& object, float dt);

    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<QuadBatch> quads_;
    std::unique_ptr<WorldPass> world_;
    std::unique_ptr<UiPass> ui_;
    DrawList list_;
    std::vector<const Canvas*> canvases_;  // kept from frame to frame
    FrameDamage damage_;
    std::vector<FrameDamage::Box> whole_;  // drawChanges() of no scene
    std::uint64_t writesShown_ = 0, releasesShown_ = 0;
    std::int64_t simulatedFrame_ = -1;
    long long frames_ = 0;
    // paintIdle(): the scene it last walked, and when its next walk is due.
    const Scene* idleScene_ = nullptr;
    long long idleWalkDue_ = 0;
};

}  // namespace engine
