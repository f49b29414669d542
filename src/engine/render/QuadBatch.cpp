/*
 * Gathers quads as triangles in a CPU-side run and turns each run into one step of a DrawList,
 * then later replays those steps through OpenGL. A run ends when the texture, the fill or the
 * view-projection changes, or when flush is called, so quads that share a state cost one draw
 * call. While collecting, the order is collectInto, begin, the add calls, then flush; while
 * playing, upload must come before draw, because a step only holds offsets into the uploaded
 * vertices. Two programs share one vertex layout: one samples a texture, the other outputs the
 * vertex colour alone.
 */
#include "engine/render/QuadBatch.h"

#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureAtlas.h"

#include "engine/render/Gl.h"
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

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

QuadBatch::QuadBatch() {
    program_.shader = std::make_unique<ShaderProgram>(vertexSource, fragmentSource);
    flat_.shader = std::make_unique<ShaderProgram>(vertexSource, flatFragmentSource);
    program_.viewProjection = program_.shader->uniform("uViewProjection");
    flat_.viewProjection = flat_.shader->uniform("uViewProjection");
    program_.shader->use();
    // glUniform1i writes to the program in use, hence the use() just before. Unit 0 is the one
    // draw() and prime() bind their textures to, so the sampler never needs setting again.
    glUniform1i(program_.shader->uniform("uTexture"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this moment along with the layout. Later
    // glBufferData calls replace the storage under the same buffer name, so these pointers stay
    // valid and draw() need only bind the vertex array.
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

void QuadBatch::collectInto(DrawList* list, Mode mode) {
    // Quads still waiting belong to the old list, so they go there before the switch. Forgetting
    // the view-projection afterwards makes the next begin() write it into the new list even if the
    // matrix is the same.
    flush();
    list_ = list;
    mode_ = mode;
    haveViewProjection_ = false;
}

void QuadBatch::begin(const glm::mat4& viewProjection) {
    // The interface's canvases all see the screen alike: their quads go on in one run.
    if (haveViewProjection_ && viewProjection == viewProjectionSet_) return;
    // The waiting quads were added under the previous matrix and must become a step before the
    // list is given the new one.
    flush();
    haveViewProjection_ = true;
    viewProjectionSet_ = viewProjection;
    if (list_) list_->setViewProjection(viewProjection);
}

void QuadBatch::add(unsigned texture, const std::array<glm::vec3, 4>& c, glm::vec2 uvMin, glm::vec2 uvMax, Color tint) {
    if (tint.a <= 0.0f) return;
    // Both parts of the state are compared, since a plain fill may carry the same texture number
    // as a textured one and still needs another program.
    if (texture != texture_ || fill_ != DrawList::Fill::Textured) {
        flush();
        texture_ = texture;
        fill_ = DrawList::Fill::Textured;
    }
    // Premultiplied, to match the textures.
    const glm::vec4 color{tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a};
    const Vertex tl{c[0], {uvMin.x, uvMin.y}, color}, tr{c[1], {uvMax.x, uvMin.y}, color};
    const Vertex br{c[2], {uvMax.x, uvMax.y}, color}, bl{c[3], {uvMin.x, uvMax.y}, color};
    // Two triangles, top left to top right to bottom right, then top left to bottom right to
    // bottom left. There is no index buffer, so a quad is six vertices and the two shared corners
    // are repeated.
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
}

void QuadBatch::addRect(unsigned texture, glm::vec2 p, glm::vec2 s, glm::vec2 uvMin, glm::vec2 uvMax, Color tint) {
    add(texture, {glm::vec3(p, 0), glm::vec3(p.x + s.x, p.y, 0), glm::vec3(p + s, 0), glm::vec3(p.x, p.y + s.y, 0)}, uvMin,
        uvMax, tint);
}

void QuadBatch::addOpaqueGradient(glm::vec2 p, glm::vec2 s, Color top, Color bottom) {
    if (white_ != texture_ || fill_ != DrawList::Fill::Opaque) {
        flush();
        texture_ = white_;
        fill_ = DrawList::Fill::Opaque;
    }
    // The alpha of both colours is ignored: blending is off for this fill, so the rectangle
    // replaces what lies under it.
    const glm::vec4 a{top.r, top.g, top.b, 1.0f}, b{bottom.r, bottom.g, bottom.b, 1.0f};
    const Vertex tl{glm::vec3(p, 0), {0, 0}, a}, tr{glm::vec3(p.x + s.x, p.y, 0), {1, 0}, a};
    const Vertex br{glm::vec3(p + s, 0), {1, 1}, b}, bl{glm::vec3(p.x, p.y + s.y, 0), {0, 1}, b};
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
}

void QuadBatch::addPlain(glm::vec2 p, glm::vec2 s, Color tint) {
    if (tint.a <= 0.0f) return;
    if (white_ != texture_ || fill_ != DrawList::Fill::Plain) {
        flush();
        texture_ = white_;
        fill_ = DrawList::Fill::Plain;
    }
    // Premultiplied, as a tinted texel of plain white would be.
    const glm::vec4 c{tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a};
    const Vertex tl{glm::vec3(p, 0), {0, 0}, c}, tr{glm::vec3(p.x + s.x, p.y, 0), {1, 0}, c};
    const Vertex br{glm::vec3(p + s, 0), {1, 1}, c}, bl{glm::vec3(p.x, p.y + s.y, 0), {0, 1}, c};
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
}

void QuadBatch::flush() {
    // An empty run makes no step, so flushing twice or before any quad is harmless. With no list
    // set the quads are dropped. The texture and fill are kept, so later quads of the same state
    // start a new run without another change.
    if (vertices_.empty()) return;
    if (list_) {
        list_->addQuads(texture_, fill_, vertices_.data(), vertices_.size());
        // Nothing new may go into the atlas once this frame reads from it.
        if (mode_ == Mode::Draw && atlas_ && fill_ == DrawList::Fill::Textured && texture_ == atlas_->texture()) atlas_->markDrawn();
    }
    vertices_.clear();
}

void QuadBatch::use(Program& program, const glm::mat4& viewProjection) {
    program.shader->use();
    // A uniform's value stays with its program while another is in use, so it is sent again only
    // when the matrix differs from the last one sent to this program.
    if (program.known && program.set == viewProjection) return;
    program.known = true;
    program.set = viewProjection;
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

void QuadBatch::prime() {
    flush();
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A triangle of no area: it reaches no pixel, but the draw is real to the driver.
    const Vertex nowhere{glm::vec3(0.0f), glm::vec2(0.0f), glm::vec4(0.0f)};
    const Vertex triangle[3] = {nowhere, nowhere, nowhere};
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof triangle), triangle, GL_STREAM_DRAW);
    // The triangle has just overwritten the buffer, so the next upload() must send its list again
    // even if neither list nor generation has changed.
    uploadedList_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Textured comes last and enables blending, which is the state the caller is left with.
    for (const DrawList::Fill fill : {DrawList::Fill::Opaque, DrawList::Fill::Plain, DrawList::Fill::Textured}) {
        if (fill == DrawList::Fill::Opaque) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);
        if (fill == DrawList::Fill::Textured) program_.shader->use();
        else flat_.shader->use();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls_;
    }
    if (atlas_ && white_ == atlas_->texture()) atlas_->markDrawn();
}

void QuadBatch::upload(const DrawList& list) {
    // Playing a frame box by box calls this once per box, and only the first call sends the
    // vertices. The address and the generation are both needed: one list is refilled frame after
    // frame at the same address.
    if (uploadedList_ == &list && uploaded_ == list.generation()) return;
    uploadedList_ = &list;
    uploaded_ = list.generation();
    if (list.vertices().empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage once a frame: writing into a buffer the driver still has
    // queued would make it finish the whole frame before first (a software driver does).
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(Vertex)), list.vertices().data(), GL_STREAM_DRAW);
}

// The blend function is not set here: the caller must already have chosen the one for
// premultiplied colour, as Renderer::play does. step.first and step.count are counted in vertices,
// not quads, so one quad is a count of 6.
void QuadBatch::draw(const DrawList& list, const DrawList::Step& step) {
    const glm::mat4& vp = list.viewProjections()[step.viewProjection];
    // Blending reads the target back: skip it for what covers it anyway.
    if (step.fill == DrawList::Fill::Opaque) glDisable(GL_BLEND);
    else glEnable(GL_BLEND);
    if (step.fill == DrawList::Fill::Textured) use(program_, vp);
    else use(flat_, vp);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, step.texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, GLint(step.first), GLsizei(step.count));
    ++drawCalls_;
}

}  // namespace engine
