#pragma once

#include "engine/core/Color.h"
#include "engine/render/FrameDamage.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ShaderProgram;
class TextureAtlas;

/// Collects textured, tinted quads and draws them in as few calls as the
/// texture changes allow. Textures hold premultiplied alpha; tints are plain
/// colours. Quads are drawn in the order they were added.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// Starts a run of quads seen through viewProjection.
    void begin(const glm::mat4& viewProjection);
    /// A quad by its corners: top left, top right, bottom right, bottom left.
    void add(unsigned texture, const std::array<glm::vec3, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax, Color tint);
    /// A screen rectangle (pixels, z = 0).
    void addRect(unsigned texture, glm::vec2 topLeft, glm::vec2 size, glm::vec2 uvMin, glm::vec2 uvMax, Color tint);
    /// An opaque screen rectangle shaded from one colour at the top to another
    /// at the bottom, drawn without blending (the cheapest fill there is).
    void addOpaqueGradient(glm::vec2 topLeft, glm::vec2 size, Color top, Color bottom);
    /// A screen rectangle of one colour blended over what is there, sampling no
    /// texture: the same pixels as a plain white picture tinted so, for less fill.
    void addPlain(glm::vec2 topLeft, glm::vec2 size, Color tint);
    /// Draws what was collected; call before changing GL state the quads depend on.
    void flush();
    /// Draws nothing in each state its batches draw with (opaque, plain blended,
    /// and blended from the atlas), so that the driver makes its code for them now rather
    /// than in the first frame that needs them. Leaves blending as batches use it.
    void prime();
    /// The atlas, told when a draw samples it; opaque gradients are drawn with its texture bound.
    void setAtlas(TextureAtlas* atlas);
    /// While a record is given, flushes fold their quads into it instead of
    /// drawing them (nullptr: draw again).
    void record(FrameDamage* damage) { recording_ = damage; }
    FrameDamage* recording() const { return recording_; }
    /// Quads wholly outside this box of a target of width x height pixels (from
    /// the top left) are left out of the draws that follow (nullptr: none is).
    void keepWithin(const FrameDamage::Box* box, int width, int height);
    /// Whether points seen through a view-projection can reach the box keepWithin() gave.
    bool mayReach(const glm::mat4& viewProjection, const glm::vec3* points, std::size_t count) const;
    /// Draw calls issued since construction (for tests and benchmarks).
    long long drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<ShaderProgram> flat_;
    int viewProjection_ = -1;
    glm::mat4 viewProjectionSet_{1.0f};
    bool haveViewProjection_ = false;
    int flatViewProjection_ = -1;
    unsigned vao_ = 0, vbo_ = 0;
    unsigned texture_ = 0;
    unsigned white_ = 0;
    TextureAtlas* atlas_ = nullptr;
    // How the batch is drawn: from a texture and blended; one colour a vertex, unblended; or blended.
    enum class Fill { Textured, Opaque, Plain };
    Fill fill_ = Fill::Textured;
    std::vector<Vertex> vertices_;
    long long drawCalls_ = 0;
    FrameDamage* recording_ = nullptr;
    std::uint64_t viewProjectionPrint_ = 0;
    bool keeping_ = false;
    glm::vec4 kept_{0.0f};  // the box in normalized device coordinates: left, bottom, right, top

    // Leaves out the quads that cannot reach the kept box.
    void cull();

    void recordQuads();
};

}  // namespace engine
