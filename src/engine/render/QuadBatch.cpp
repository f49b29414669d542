#include "engine/render/QuadBatch.h"

#include "engine/render/FrameDamage.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureAtlas.h"

#include "engine/render/Gl.h"
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <limits>

namespace engine {

namespace {
const char* vertexSource = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* fragmentSource = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Opaque gradients need no texture at all; a shader without one is the cheapest fill.
const char* flatFragmentSource = R"(in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
}  // namespace

QuadBatch::QuadBatch()
    : program_(std::make_unique<ShaderProgram>(vertexSource, fragmentSource)),
      flat_(std::make_unique<ShaderProgram>(vertexSource, flatFragmentSource)) {
    viewProjection_ = program_->uniform("uViewProjection");
    flatViewProjection_ = flat_->uniform("uViewProjection");
    program_->use();
    glUniform1i(program_->uniform("uTexture"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::setAtlas(TextureAtlas* atlas) {
    atlas_ = atlas;
    white_ = atlas ? atlas->texture() : 0;
}

void QuadBatch::begin(const glm::mat4& viewProjection) {
    // The interface's canvases all see the screen alike: their quads go on in one batch.
    if (haveViewProjection_ && viewProjection == viewProjectionSet_) return;
    flush();
    haveViewProjection_ = true;
    viewProjectionSet_ = viewProjection;
    viewProjectionPrint_ = FrameDamage::fingerprint(glm::value_ptr(viewProjection), sizeof(glm::mat4));
    flat_->use();
    glUniformMatrix4fv(flatViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    program_->use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

void QuadBatch::add(unsigned texture, const std::array<glm::vec3, 4>& c, glm::vec2 uvMin, glm::vec2 uvMax, Color tint) {
    if (tint.a <= 0.0f) return;
    if (texture != texture_ || fill_ != Fill::Textured) {
        flush();
        texture_ = texture;
        fill_ = Fill::Textured;
    }
    // Premultiplied, to match the textures.
    const glm::vec4 color{tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a};
    const Vertex tl{c[0], {uvMin.x, uvMin.y}, color}, tr{c[1], {uvMax.x, uvMin.y}, color};
    const Vertex br{c[2], {uvMax.x, uvMax.y}, color}, bl{c[3], {uvMin.x, uvMax.y}, color};
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
}

void QuadBatch::addRect(unsigned texture, glm::vec2 p, glm::vec2 s, glm::vec2 uvMin, glm::vec2 uvMax, Color tint) {
    add(texture, {glm::vec3(p, 0), glm::vec3(p.x + s.x, p.y, 0), glm::vec3(p + s, 0), glm::vec3(p.x, p.y + s.y, 0)}, uvMin,
        uvMax, tint);
}

void QuadBatch::addOpaqueGradient(glm::vec2 p, glm::vec2 s, Color top, Color bottom) {
    if (white_ != texture_ || fill_ != Fill::Opaque) {
        flush();
        texture_ = white_;
        fill_ = Fill::Opaque;
    }
    const glm::vec4 a{top.r, top.g, top.b, 1.0f}, b{bottom.r, bottom.g, bottom.b, 1.0f};
    const Vertex tl{glm::vec3(p, 0), {0, 0}, a}, tr{glm::vec3(p.x + s.x, p.y, 0), {1, 0}, a};
    const Vertex br{glm::vec3(p + s, 0), {1, 1}, b}, bl{glm::vec3(p.x, p.y + s.y, 0), {0, 1}, b};
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
}

void QuadBatch::addPlain(glm::vec2 p, glm::vec2 s, Color tint) {
    if (tint.a <= 0.0f) return;
    if (white_ != texture_ || fill_ != Fill::Plain) {
        flush();
        texture_ = white_;
        fill_ = Fill::Plain;
    }
    // Premultiplied, as a tinted texel of plain white would be.
    const glm::vec4 c{tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a};
    const Vertex tl{glm::vec3(p, 0), {0, 0}, c}, tr{glm::vec3(p.x + s.x, p.y, 0), {1, 0}, c};
    const Vertex br{glm::vec3(p + s, 0), {1, 1}, c}, bl{glm::vec3(p.x, p.y + s.y, 0), {0, 1}, c};
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
}

void QuadBatch::prime() {
    flush();
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A triangle of no area: it reaches no pixel, but the draw is real to the driver.
    const Vertex nowhere{glm::vec3(0.0f), glm::vec2(0.0f), glm::vec4(0.0f)};
    for (const Fill fill : {Fill::Opaque, Fill::Plain, Fill::Textured}) {
        texture_ = white_;
        fill_ = fill;
        vertices_.assign(3, nowhere);
        flush();
    }
}

void QuadBatch::recordQuads() {
    // Each quad on its own: a batch of sparks across the screen reaches few of the tiles its bounds do.
    std::uint64_t state = FrameDamage::combine(viewProjectionPrint_, texture_);
    state = FrameDamage::combine(state, std::uint64_t(fill_));
    for (std::size_t i = 0; i + 6 <= vertices_.size(); i += 6) {
        const Vertex* quad = vertices_.data() + i;
        const glm::vec3 corners[4] = {quad[0].position, quad[1].position, quad[2].position, quad[5].position};
        recording_->addProjected(FrameDamage::fingerprint(quad, 6 * sizeof(Vertex), state), viewProjectionSet_, corners, 4);
    }
    vertices_.clear();
}

void QuadBatch::keepWithin(const FrameDamage::Box* box, int width, int height) {
    flush();
    keeping_ = box && width > 0 && height > 0;
    if (!keeping_) return;
    const float w = float(width), h = float(height);
    // Widened by a pixel: a quad's edge may round into the box.
    kept_ = {float(box->x - 1) / w * 2.0f - 1.0f, 1.0f - float(box->y + box->height + 1) / h * 2.0f,
             float(box->x + box->width + 1) / w * 2.0f - 1.0f, 1.0f - float(box->y - 1) / h * 2.0f};
}

bool QuadBatch::mayReach(const glm::mat4& viewProjection, const glm::vec3* points, std::size_t count) const {
    if (!keeping_) return true;
    glm::vec2 lo{std::numeric_limits<float>::infinity()}, hi{-std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4 clip = viewProjection * glm::vec4(points[i], 1.0f);
        if (!(clip.w > 0.0f)) return true;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    return !(hi.x < kept_.x || lo.x > kept_.z || hi.y < kept_.y || lo.y > kept_.w);
}

void QuadBatch::cull() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 6 <= vertices_.size(); i += 6) {
        const Vertex* quad = vertices_.data() + i;
        const glm::vec3 corners[4] = {quad[0].position, quad[1].position, quad[2].position, quad[5].position};
        if (!mayReach(viewProjectionSet_, corners, 4)) continue;
        if (kept != i) std::copy(quad, quad + 6, vertices_.begin() + std::ptrdiff_t(kept));
        kept += 6;
    }
    vertices_.resize(kept);
}

void QuadBatch::flush() {
    if (vertices_.empty()) return;
    if (recording_) {
        recordQuads();
        return;
    }
    if (keeping_) {
        cull();
        if (vertices_.empty()) return;
    }
    // Blending reads the target back: skip it for what covers it anyway.
    if (fill_ == Fill::Opaque) glDisable(GL_BLEND);
    else glEnable(GL_BLEND);
    if (fill_ == Fill::Textured) program_->use();
    else flat_->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage for every batch: writing into a buffer the driver still has
    // queued would make it finish the whole frame first (a software driver does).
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    if (atlas_ && fill_ == Fill::Textured && texture_ == atlas_->texture()) atlas_->markDrawn();
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace engine
