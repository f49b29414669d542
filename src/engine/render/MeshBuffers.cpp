/*
 * Keeps a cube and a quad in one vertex buffer and draws many copies of either with one instanced
 * call. The vertex array joins two sources: attributes 0 and 1 step through the mesh data by
 * vertex, 2 to 11 through the instance buffer by copy. A frame's copies go in once through
 * upload() and are drawn in runs, while the draw() that takes a list uploads it itself. Both share
 * the one instance buffer, so a list draw replaces what upload() put there, and the runs of that
 * upload have to be drawn before it.
 */
#include "engine/render/MeshBuffers.h"

#include "engine/render/MeshRenderer.h"

#include "engine/render/Gl.h"

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

namespace {
// Counted in vertices: six faces of two triangles make 36, and the quad's 6 follow. The
// constructor has to append them in this order.
constexpr GLint cubeFirst = 0, cubeCount = 36, quadFirst = 36, quadCount = 6;

// Two triangles of one face, with its normal n and the face's two in-plane axes u and v.
void face(std::vector<float>& out, std::array<float, 3> n, std::array<float, 3> u, std::array<float, 3> v) {
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        // The half turns a span of -1 to 1 into a unit cube: on the +z face, corner (-1, -1) lands
        // at (-0.5, -0.5, 0.5). Position and normal make six floats a vertex.
        for (int k = 0; k < 3; ++k) out.push_back(0.5f * (n[k] + c[0] * u[k] + c[1] * v[k]));
        for (int k = 0; k < 3; ++k) out.push_back(n[k]);
    }
}
}  // namespace

MeshBuffers::MeshBuffers() {
    std::vector<float> data;
    // Counter-clockwise seen from outside: u x v = n.
    face(data, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    face(data, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0});
    face(data, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    face(data, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    face(data, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    face(data, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    // The quad is the cube's front face at z = 0.
    std::vector<float> quad;
    face(quad, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    // Floats 2, 8, 14 and so on are the z of each position; the normal's z, at 5, 11 and so on,
    // stays 1.
    for (std::size_t i = 2; i < quad.size(); i += 6) quad[i] = 0.0f;
    data.insert(data.end(), quad.begin(), quad.end());

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A pointer remembers the buffer bound when it is set, so binding instances_ further down
    // leaves attributes 0 and 1 on vbo_.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (GLuint location = 2; location <= 11; ++location) {
        glEnableVertexAttribArray(location);
        // A divisor of 1 moves the attribute on once per copy instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    pointCopiesAt(0);
    glBindVertexArray(0);
}

MeshBuffers::~MeshBuffers() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &vao_);
}

// OpenGL 3.3 and ES 3.0 have no draw call that starts at a given instance, so the start goes into
// the pointers: for first = 5 each begins 5 * sizeof(Instance) bytes further on. The vertex array
// and instances_ must both be bound.
void MeshBuffers::pointCopiesAt(std::size_t first) {
    const std::size_t base = first * sizeof(Instance);
    auto perInstance = [base](GLuint location, GLint size, std::size_t offset) {
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offset));
    };
    // A matrix attribute takes one location per column: 2 to 5 for the model, 6 to 8 for the
    // normal matrix.
    for (GLuint c = 0; c < 4; ++c) perInstance(2 + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
    for (GLuint c = 0; c < 3; ++c) perInstance(6 + c, 3, offsetof(Instance, normal) + c * sizeof(glm::vec3));
    perInstance(9, 4, offsetof(Instance, color));
    perInstance(10, 1, offsetof(Instance, shininess));
    perInstance(11, 4, offsetof(Instance, face));
}

void MeshBuffers::upload(const std::vector<Instance>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Fresh storage once a frame: the driver may still be reading the last frame's.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
}

void MeshBuffers::draw(Mesh mesh, std::size_t first, std::size_t count) const {
    if (count == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // The vertex array keeps the pointers of the last run drawn, so they are set again for each
    // one.
    pointCopiesAt(first);
    const auto copies = GLsizei(count);
    if (mesh == Mesh::Quad) glDrawArraysInstanced(GL_TRIANGLES, quadFirst, quadCount, copies);
    else glDrawArraysInstanced(GL_TRIANGLES, cubeFirst, cubeCount, copies);
}

void MeshBuffers::draw(Mesh mesh, const std::vector<Instance>& instances) const {
    if (instances.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // The pointers name the buffer object, not its storage, so they still hold after glBufferData
    // replaces the storage below.
    pointCopiesAt(0);
    // Fresh storage each time, as for the quads: the driver may still be reading the last.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    const auto count = GLsizei(instances.size());
    if (mesh == Mesh::Quad) glDrawArraysInstanced(GL_TRIANGLES, quadFirst, quadCount, count);
    else glDrawArraysInstanced(GL_TRIANGLES, cubeFirst, cubeCount, count);
}

}  // namespace engine
