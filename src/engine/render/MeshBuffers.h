#pragma once

namespace engine {

enum class Mesh;

/// The meshes the renderer draws, in GPU buffers: a unit cube and a unit quad
/// (facing +z), both centred on the origin, with positions and normals.
class MeshBuffers {
public:
    MeshBuffers();
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    /// Issues the draw call of one mesh with the current program.
    void draw(Mesh mesh) const;

private:
    unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace engine
