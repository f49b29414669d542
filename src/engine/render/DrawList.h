#pragma once

#include "engine/core/Color.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/MeshBuffers.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class Mesh;

/// A frame's draws, in order, as the passes over its scene made them: made once
/// a frame, then drawn (whole, or again under each changed part's scissor),
/// folded into the frame's damage, or dropped. Its buffers are kept from frame
/// to frame, so a frame like the last allocates nothing.
class DrawList {
public:
    /// A vertex of a quad: position, texture coordinates, premultiplied colour.
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    /// How quads are filled: from their texture, blended; one colour a vertex,
    /// unblended; or one colour a vertex, blended (no texture read).
    enum class Fill { Textured, Opaque, Plain };
    enum class Kind {
        Quads,   // vertices [first, first + count), six a quad
        Meshes,  // copies [first, first + count) of one mesh
        Clip,    // the draws that follow are clipped to `clip` (none when `whole`)
        Clear,   // every pixel (within the part being drawn) to `color`
    };
    /// Where a draw's pixels can be: left, top, right, bottom, from the top left.
    struct Reach {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };
    struct Step {
        Kind kind = Kind::Quads;
        std::size_t viewProjection = 0;  // index into viewProjections()
        unsigned texture = 0;            // quads: theirs; meshes: their face pictures' (0: none)
        Fill fill = Fill::Textured;      // quads: how they are filled
        Mesh mesh{};
        std::size_t first = 0, count = 0;
        bool whole = true;
        Rect clip;
        Color color;
        Reach reach;  // set by foldInto()
    };

    /// Empties the list for a new frame, keeping its storage.
    void clear();
    /// The view-projection the draws that follow are seen through.
    void setViewProjection(const glm::mat4& viewProjection);
    void addQuads(unsigned texture, Fill fill, const Vertex* vertices, std::size_t count);
    void addMeshes(Mesh mesh, unsigned faces, const MeshBuffers::Instance* copies, std::size_t count);
    void addClip(const Rect* clip);
    void addClear(Color color);

    /// Folds every draw, in order, into a frame's damage of a target of width x
    /// height pixels (begun by the caller), and notes where each can reach.
    void foldInto(FrameDamage& damage, int width, int height);
    /// Whether a step's pixels (as foldInto() found them) can fall inside the box.
    static bool reaches(const Step& step, const FrameDamage::Box& box);

    const std::vector<Step>& steps() const { return steps_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<MeshBuffers::Instance>& copies() const { return copies_; }
    const std::vector<glm::mat4>& viewProjections() const { return viewProjections_; }
    /// Counts up with every change to the list's vertices or copies (for uploads made once a list).
    std::uint64_t generation() const { return generation_; }

private:
    std::vector<Step> steps_;
    std::vector<Vertex> vertices_;
    std::vector<MeshBuffers::Instance> copies_;
    std::vector<glm::mat4> viewProjections_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
