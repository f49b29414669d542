#pragma once

#include "engine/render/MeshBuffers.h"
#include "engine/render/ShaderProgram.h"

#include <glm/glm.hpp>

namespace engine {

class Camera;
class QuadBatch;
class Scene;
class TextureCache;

/// Draws the world of a scene as its camera sees it: lit, bevelled cubes with
/// their materials, then sprites and particles over them (depth tested).
class WorldPass {
public:
    explicit WorldPass(QuadBatch& quads, TextureCache& textures);

    /// The camera's view-projection for a target of width x height pixels. The
    /// orthographic size is half the visible height, but a target narrower than
    /// 9:16 sees at least the width of a 9:16 frame, so the play field stays whole.
    static glm::mat4 viewProjection(const Camera& camera, int width, int height);

    void draw(const Scene& scene, const Camera& camera, int width, int height);

private:
    void drawMeshes(const Scene& scene, const glm::mat4& viewProjection);
    void drawSprites(const Scene& scene, const glm::mat4& viewProjection, const glm::mat4& cameraWorld);

    QuadBatch& quads_;
    TextureCache& textures_;
    ShaderProgram lit_;
    MeshBuffers meshes_;
    int uViewProjection_, uModel_, uNormal_, uColor_, uShininess_;
};

}  // namespace engine
