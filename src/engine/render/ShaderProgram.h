#pragma once

namespace engine {

/// A linked OpenGL program made of one vertex and one fragment shader, whose
/// sources start after the version line (GlPlatform adds it). Needs a current context; throws std::runtime_error with the driver's log when
/// a shader does not compile or the program does not link.
class ShaderProgram {
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const;
    /// The location of a uniform, -1 when the program has none by that name.
    int uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace engine
