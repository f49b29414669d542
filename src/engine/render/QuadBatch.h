#pragma once

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ShaderProgram;
class TextureAtlas;

/// Collects textured, tinted quads into a frame's DrawList, a step for each run
/// that one texture and one state allow, and draws those steps again when the
/// list is played. Textures hold premultiplied alpha; tints are plain colours.
/// Quads are drawn in the order they were added.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// What becomes of the list a frame's quads go into.
    enum class Mode {
        Draw,     // drawn as soon as it is made: a step that reads the atlas closes it to the frame's new pictures
        Record,   // folded into the frame's damage before any of it is drawn: every new picture may join the atlas
        Discard,  // dropped: the walk only notes what the frame needs
    };
    /// The list the quads that follow go into (a frame's, emptied by its owner), and what becomes of it.
    void collectInto(DrawList* list, Mode mode);
    DrawList* list() const { return list_; }
    Mode mode() const { return mode_; }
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
    /// Ends the run collected so far as a step of the list; call before another
    /// kind of step (a clip, a clear, meshes) goes in.
    void flush();
    /// Draws nothing in each state its batches draw with (opaque, plain blended,
    /// and blended from the atlas), so that the driver makes its code for them now rather
    /// than in the first frame that needs them. Leaves blending as batches use it.
    void prime();
    /// The atlas, told when a step samples it; opaque gradients are drawn with its texture bound.
    void setAtlas(TextureAtlas* atlas);

    /// Hands the list's vertices to the driver, once for each state of the list.
    void upload(const DrawList& list);
    /// Draws one of the list's quad steps, its vertices uploaded.
    void draw(const DrawList& list, const DrawList::Step& step);
    /// Draw calls issued since construction (for tests and benchmarks).
    long long drawCalls() const { return drawCalls_; }

private:
    using Vertex = DrawList::Vertex;
    struct Program {
        std::unique_ptr<ShaderProgram> shader;
        int viewProjection = -1;
        glm::mat4 set{0.0f};  // the view-projection its uniform holds, once known
        bool known = false;
    };
    void use(Program& program, const glm::mat4& viewProjection);

    Program program_;
    Program flat_;
    unsigned vao_ = 0, vbo_ = 0;
    std::uint64_t uploaded_ = 0;  // the list generation the buffer holds
    const DrawList* uploadedList_ = nullptr;
    unsigned white_ = 0;
    TextureAtlas* atlas_ = nullptr;
    DrawList* list_ = nullptr;
    Mode mode_ = Mode::Discard;
    // The run being collected.
    unsigned texture_ = 0;
    DrawList::Fill fill_ = DrawList::Fill::Textured;
    bool haveViewProjection_ = false;
    glm::mat4 viewProjectionSet_{1.0f};
    std::vector<Vertex> vertices_;
    long long drawCalls_ = 0;
};

}  // namespace engine
