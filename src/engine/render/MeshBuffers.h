#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine {

enum class Mesh;

/// The meshes the renderer draws, in GPU buffers: a unit cube and a unit quad
/// (facing +z), both centred on the origin, with positions and normals; and
/// what each drawn copy of a mesh brings of its own (transform and material),
/// so that a run of meshes is one draw call.
class MeshBuffers {
public:
    /// One copy of a mesh: attributes 2 to 11 of the lit program.
    struct Instance {
        glm::mat4 model;
        glm::mat3 normal;  // transpose(inverse(mat3(model)))
        glm::vec4 color;
        float shininess;
        glm::vec4 face{0.0f};  // the front face's picture in the bound texture: (min, max); empty for none
    };

    MeshBuffers();
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    /// Issues one draw call of these copies of a mesh, in order, with the current program.
    void draw(Mesh mesh, const std::vector<Instance>& instances) const;
    /// Hands a frame's copies to the driver, for draw(mesh, first, count) to draw a run of them.
    void upload(const std::vector<Instance>& instances);
    /// One draw call of copies [first, first + count) of what upload() was given.
    void draw(Mesh mesh, std::size_t first, std::size_t count) const;

private:
    // Points the per-copy attributes at the copy `first` of the bound instance buffer.
    static void pointCopiesAt(std::size_t first);
    unsigned vao_ = 0, vbo_ = 0, instances_ = 0;
};

}  // namespace engine
