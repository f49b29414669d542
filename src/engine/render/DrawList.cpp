/*
 * Records a frame's draws as steps that refer by index to shared arrays of vertices, mesh copies
 * and view matrices, then works out where on the target each draw can land. A caller empties the
 * list, sets a view before the draws seen through it, and adds steps in drawing order. Folding
 * projects each quad or mesh copy to a pixel box, hands that box and a hash of the draw to the
 * frame's damage, and stores the union on the step. The reach test reads that union, so the fold
 * must come first.
 */
#include "engine/render/DrawList.h"

#include "engine/core/DrawHash.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Infinity lets one box type carry two special cases: {far, far, -far, -far} is empty, so the
// first point replaces its sides, and {-far, -far, far, far} covers everything.
constexpr float far = std::numeric_limits<float>::infinity();

// Where points seen through a view-projection land on a target, in pixels from the top left.
DrawList::Reach project(const glm::mat4& viewProjection, const glm::vec3* points, std::size_t count, int width, int height) {
    DrawList::Reach r{far, far, -far, -far};
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4 clip = viewProjection * glm::vec4(points[i], 1.0f);
        // Behind the eye (never, with the renderer's cameras) a point has no place on screen.
        if (!(clip.w > 0.0f)) return {-far, -far, far, far};
        // Maps -1..1 to pixels, with y flipped because rows count down from the top: on an 800 x
        // 600 target, (0, 0.5) lands at x = 400, y = 150.
        const float x = (clip.x / clip.w + 1.0f) * 0.5f * float(width);
        const float y = (1.0f - clip.y / clip.w) * 0.5f * float(height);
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
        r.top = std::min(r.top, y);
        r.bottom = std::max(r.bottom, y);
    }
    return r;
}

void widen(DrawList::Reach& into, const DrawList::Reach& r) {
    // What is not a number can be anywhere.
    if (std::isnan(r.left) || std::isnan(r.top) || std::isnan(r.right) || std::isnan(r.bottom)) {
        into = {-far, -far, far, far};
        return;
    }
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

void addTo(FrameDamage& damage, std::uint64_t fingerprint, const DrawList::Reach& r) {
    if (r.left == -far && r.right == far) {
        damage.addEverywhere(fingerprint);
        return;
    }
    damage.add(fingerprint, r.left, r.top, r.right, r.bottom);
}

// The eight corners of a mesh's box (a quad's four, twice) in the world.
void cornersOf(const glm::mat4& model, bool cube, glm::vec3* corners) {
    // Bits 0, 1 and 2 of the index pick the side in x, y and z: corner 5 of a cube is (0.5, -0.5,
    // 0.5). A flat quad has z = 0, so corners 4 to 7 repeat 0 to 3.
    for (int corner = 0; corner < 8; ++corner)
        corners[corner] = glm::vec3(model * glm::vec4(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                                      cube ? (corner & 4 ? 0.5f : -0.5f) : 0.0f, 1.0f));
}

std::uint64_t clipPrint(const Rect& clip) {
    const float box[4] = {clip.x, clip.y, clip.width, clip.height};
    return DrawHash::of(box, sizeof box);
}
}  // namespace

void DrawList::clear() {
    steps_.clear();
    vertices_.clear();
    copies_.clear();
    viewProjections_.clear();
    // Raised, not reset, so a list refilled to the same size can't pass for the one uploaded
    // before.
    ++generation_;
}

void DrawList::setViewProjection(const glm::mat4& viewProjection) {
    if (viewProjections_.empty() || viewProjections_.back() != viewProjection) viewProjections_.push_back(viewProjection);
}

void DrawList::addQuads(unsigned texture, Fill fill, const Vertex* vertices, std::size_t count) {
    if (count == 0) return;
    Step step;
    step.kind = Kind::Quads;
    // With no view set the index is 0, which means identity only while the list stays without one;
    // a view set later would apply to this draw too.
    step.viewProjection = viewProjections_.empty() ? 0 : viewProjections_.size() - 1;
    step.texture = texture;
    step.fill = fill;
    step.first = vertices_.size();
    step.count = count;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    steps_.push_back(step);
    ++generation_;
}

void DrawList::addMeshes(Mesh mesh, unsigned faces, const MeshBuffers::Instance* copies, std::size_t count) {
    if (count == 0) return;
    Step step;
    step.kind = Kind::Meshes;
    step.viewProjection = viewProjections_.empty() ? 0 : viewProjections_.size() - 1;
    step.texture = faces;
    step.mesh = mesh;
    step.first = copies_.size();
    step.count = count;
    copies_.insert(copies_.end(), copies, copies + count);
    steps_.push_back(step);
    ++generation_;
}

// The generation stays as it is, since a clip changes neither vertices nor copies.
void DrawList::addClip(const Rect* clip) {
    Step step;
    step.kind = Kind::Clip;
    step.whole = clip == nullptr;
    if (clip) step.clip = *clip;
    steps_.push_back(step);
}

void DrawList::addClear(Color color) {
    Step step;
    step.kind = Kind::Clear;
    step.color = color;
    steps_.push_back(step);
}

void DrawList::foldInto(FrameDamage& damage, int width, int height) {
    const glm::mat4 identity(1.0f);
    std::uint64_t viewPrint = 0;
    // No step has this index, so the first draw hashes its matrix; after that the hash is redone
    // only when the view index changes.
    std::size_t printed = std::numeric_limits<std::size_t>::max();
    for (Step& step : steps_) {
        const glm::mat4& vp = viewProjections_.empty() ? identity : viewProjections_[step.viewProjection];
        if ((step.kind == Kind::Quads || step.kind == Kind::Meshes) && printed != step.viewProjection) {
            printed = step.viewProjection;
            viewPrint = DrawHash::of(glm::value_ptr(vp), sizeof(glm::mat4));
        }
        step.reach = {far, far, -far, -far};
        switch (step.kind) {
        // No clip hashes like a clip to the full target, so swapping one for the other marks
        // nothing as changed.
        case Kind::Clip:
            // Drawn otherwise clipped, the same draws may show other pixels.
            damage.setSalt(step.whole ? clipPrint({0.0f, 0.0f, float(width), float(height)}) : clipPrint(step.clip));
            break;
        case Kind::Clear:
            step.reach = {-far, -far, far, far};
            damage.addEverywhere(DrawHash::of(&step.color, sizeof step.color));
            break;
        case Kind::Quads: {
            // Each quad on its own: a batch of sparks across the screen reaches few of the tiles its bounds do.
            const std::uint64_t state = DrawHash::combine(DrawHash::combine(viewPrint, step.texture), std::uint64_t(step.fill));
            for (std::size_t i = step.first; i + 6 <= step.first + step.count; i += 6) {
                const Vertex* quad = vertices_.data() + i;
                // Vertices 3 and 4 are taken to repeat corners of the first triangle, so four
                // points bound the quad; the hash still covers all six.
                const glm::vec3 corners[4] = {quad[0].position, quad[1].position, quad[2].position, quad[5].position};
                const Reach r = project(vp, corners, 4, width, height);
                widen(step.reach, r);
                addTo(damage, DrawHash::of(quad, 6 * sizeof(Vertex), state), r);
            }
            break;
        }
        case Kind::Meshes: {
            const bool cube = step.mesh == Mesh::Cube;
            const std::uint64_t state = DrawHash::combine(DrawHash::combine(viewPrint, step.texture), cube ? 2 : 3);
            for (std::size_t i = step.first; i < step.first + step.count; ++i) {
                const MeshBuffers::Instance& copy = copies_[i];
                glm::vec3 corners[8];
                cornersOf(copy.model, cube, corners);
                const Reach r = project(vp, corners, 8, width, height);
                widen(step.reach, r);
                addTo(damage, DrawHash::of(&copy, sizeof copy, state), r);
            }
            break;
        }
        }
    }
}

// Clips and clears pass for every box: a skipped clip would leave later draws under the previous
// one.
bool DrawList::reaches(const Step& step, const FrameDamage::Box& box) {
    if (step.kind == Kind::Clip || step.kind == Kind::Clear) return true;
    // Widened by a pixel: an edge may round into the box.
    const Reach& r = step.reach;
    // For a box starting at x = 64, a draw ending at 62.5 is skipped (63.5 < 64) and one ending at
    // 63.2 is kept. An empty reach fails at once, its right side being minus infinity.
    return !(r.right + 1.0f < float(box.x) || r.left - 1.0f > float(box.x + box.width) || r.bottom + 1.0f < float(box.y) ||
             r.top - 1.0f > float(box.y + box.height));
}

}  // namespace engine
