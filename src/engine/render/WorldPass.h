#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/MeshBuffers.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureRegion.h"

#include "engine/core/Color.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class QuadBatch;
class Scene;
class TextureCache;

/// Draws the world of a scene as its camera sees it: lit, bevelled cubes with
/// their materials, sprites and particles, from far to near (no depth buffer),
/// so what lies behind a block's front face is hidden by it.
class WorldPass {
public:
    /// Makes the lit program at once, while the shader compiler is loaded for the
    /// quads' programs anyway; the driver's code for it waits for the first meshes or warmUp().
    explicit WorldPass(QuadBatch& quads, TextureCache& textures);
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    /// The camera's view-projection for a target of width x height pixels. The
    /// orthographic size is half the visible height, but a target narrower than
    /// 9:16 sees at least the width of a 9:16 frame, so the play field stays whole.
    static glm::mat4 viewProjection(const Camera& camera, int width, int height);

    /// Adds the world's draws, from far to near, to the quads' list.
    void draw(const Scene& scene, const Camera& camera, int width, int height);
    /// Hands the list's mesh copies to the driver, once for each state of the list.
    void upload(const DrawList& list);
    /// Draws one of the list's mesh steps, its copies uploaded.
    void draw(const DrawList& list, const DrawList::Step& step);
    /// Has the driver make its code for the lit program, if no mesh was drawn
    /// yet: off the first frame, so that the first meshes do not wait for it.
    void warmUp();
    /// Draw calls of meshes since construction (for benchmarks).
    long long drawCalls() const { return drawCalls_; }

private:
    struct MeshItem {
        const MeshRenderer* mesh;
        glm::mat4 model;
        float nearest;  // view-space depth of its nearest corner (larger is nearer)
        TextureRegion face;  // where its material's face picture is drawn from; texture 0: none
    };
    /// A sprite or a particle: one tinted quad.
    struct Flat {
        TextureRegion region;
        std::array<glm::vec3, 4> corners;
        Color color;
        float depth;
        std::size_t bucket;  // meshes drawn before it
    };
    void collect(const Scene& scene, const glm::mat4& view, const glm::mat4& cameraWorld);
    /// Meshes [first, end), all of one kind, as one step of the list.
    void collectMeshes(std::size_t first, std::size_t end);
    /// Binds the texture the meshes' face pictures come from (0: none of them has one).
    void bindFace(unsigned texture);

    QuadBatch& quads_;
    TextureCache& textures_;
    std::unique_ptr<ShaderProgram> lit_;
    bool warm_ = false;
    MeshBuffers buffers_;
    std::vector<MeshItem> meshes_;
    std::vector<Flat> flats_;
    std::vector<MeshBuffers::Instance> instances_;
    int uViewProjection_ = -1;
    glm::mat4 litSet_{1.0f};  // what the program's view-projection holds, once known
    bool litKnown_ = false;
    const DrawList* uploadedList_ = nullptr;
    std::uint64_t uploaded_ = 0;
    long long drawCalls_ = 0;
};

}  // namespace engine
