#include "engine/render/WorldPass.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include "engine/render/Gl.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Faces are flat to an orthographic camera; a bevel on every face edge, lit from
// the upper left, is what makes a square read as a block.
const char* litVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vLocal;
out vec3 vNormal;
void main() {
    vLocal = aPosition;
    vNormal = aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* litFragment = R"(in vec3 vLocal;
in vec3 vNormal;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform float uShininess;
out vec4 fragColor;
const vec3 light = normalize(vec3(-0.45, 0.75, 0.6));
void main() {
    vec3 n = normalize(vNormal);
    vec3 a = abs(n);
    // The face's own coordinates, each -0.5..0.5.
    vec2 uv = a.z > 0.5 ? vLocal.xy : (a.x > 0.5 ? vLocal.zy : vLocal.xz);
    vec3 uAxis = a.z > 0.5 ? vec3(1, 0, 0) : (a.x > 0.5 ? vec3(0, 0, 1) : vec3(1, 0, 0));
    vec3 vAxis = a.z > 0.5 ? vec3(0, 1, 0) : (a.x > 0.5 ? vec3(0, 1, 0) : vec3(0, 0, 1));
    float edge = 0.5 - max(abs(uv.x), abs(uv.y));
    const float bevel = 0.13;
    vec3 shaped = n;
    if (edge < bevel) {
        vec3 outward = abs(uv.x) > abs(uv.y) ? sign(uv.x) * uAxis : sign(uv.y) * vAxis;
        shaped = normalize(n + outward * (1.0 - edge / bevel) * 1.1);
    }
    vec3 world = normalize(uNormal * shaped);
    float diffuse = max(dot(world, light), 0.0);
    vec3 base = uColor.rgb;
    // Tuned so a face seen head-on shows the material's own colour.
    vec3 color = base * (0.55 + 0.75 * diffuse);
    if (edge < bevel) {
        vec3 h = normalize(light + vec3(0.0, 0.0, 1.0));
        color += vec3(0.35) * pow(max(dot(world, h), 0.0), uShininess);
    }
    // A thin dark seam keeps stacked blocks of one colour apart.
    color *= mix(0.72, 1.0, smoothstep(0.0, 0.025, edge));
    fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

glm::mat4 withoutScale(const GameObject& object) {
    glm::mat4 m = object.localToWorld();
    for (int c = 0; c < 3; ++c) {
        const float len = glm::length(glm::vec3(m[c]));
        if (len > 1e-6f) m[c] /= len;
    }
    return m;
}
}  // namespace

WorldPass::WorldPass(QuadBatch& quads, TextureCache& textures)
    : quads_(quads), textures_(textures), lit_(litVertex, litFragment) {
    uViewProjection_ = lit_.uniform("uViewProjection");
    uModel_ = lit_.uniform("uModel");
    uNormal_ = lit_.uniform("uNormal");
    uColor_ = lit_.uniform("uColor");
    uShininess_ = lit_.uniform("uShininess");
}

glm::mat4 WorldPass::viewProjection(const Camera& camera, int width, int height) {
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    constexpr float portrait = 9.0f / 16.0f;
    float halfHeight = std::max(camera.orthographicSize, 1e-3f);
    if (aspect < portrait) halfHeight *= portrait / aspect;
    const float halfWidth = halfHeight * aspect;
    const glm::mat4 projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, camera.nearClip, camera.farClip);
    return projection * glm::inverse(withoutScale(camera.gameObject()));
}

void WorldPass::draw(const Scene& scene, const Camera& camera, int width, int height) {
    const glm::mat4 vp = viewProjection(camera, width, height);
    const glm::mat4 cameraWorld = withoutScale(camera.gameObject());
    const glm::mat4 view = glm::inverse(cameraWorld);
    collect(scene, view, cameraWorld);

    // No depth buffer: a full-screen depth clear and depth-tested fragments cost a
    // software driver more than all the blocks together. The world is convex boxes
    // and flat quads seen by an orthographic camera, so back-face culling keeps each
    // box whole and drawing from far to near (by each mesh's nearest point) gives
    // what a depth test would: a sprite behind a block's front face is covered by it.
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    quads_.begin(vp);
    std::size_t next = 0;
    for (std::size_t m = 0; m <= meshes_.size(); ++m) {
        for (; next < flats_.size() && flats_[next].bucket <= m; ++next) {
            const Flat& f = flats_[next];
            quads_.add(f.texture, f.corners, {0, 0}, {1, 1}, f.color);
        }
        if (m == meshes_.size()) break;
        quads_.flush();
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        drawMesh(meshes_[m], vp);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
    }
    quads_.flush();
}

void WorldPass::collect(const Scene& scene, const glm::mat4& view, const glm::mat4& cameraWorld) {
    meshes_.clear();
    flats_.clear();
    // Camera-facing axes for particles.
    const glm::vec3 right = glm::vec3(cameraWorld[0]), up = glm::vec3(cameraWorld[1]);
    auto depthOf = [&](const glm::vec3& p) { return (view * glm::vec4(p, 1.0f)).z; };  // larger is nearer
    for (const GameObject* object : scene.objects()) {
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        if (const auto* mesh = object->getComponent<MeshRenderer>(); mesh && mesh->enabled && mesh->material) {
            glm::mat4 model = object->localToWorld();
            if (mesh->drawScale != glm::vec3(1.0f) || mesh->drawOffset != glm::vec3(0.0f))
                model = glm::scale(glm::translate(model, mesh->drawOffset), mesh->drawScale);
            const float zExtent = mesh->mesh == Mesh::Cube ? 0.5f : 0.0f;
            float nearest = -std::numeric_limits<float>::infinity();
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? zExtent : -zExtent};
                nearest = std::max(nearest, depthOf(glm::vec3(model * glm::vec4(local, 1.0f))));
            }
            meshes_.push_back({mesh, model, nearest});
        }
        if (const auto* sprite = object->getComponent<SpriteRenderer>(); sprite && sprite->color.a > 0.0f) {
            const glm::mat4 m = object->localToWorld();
            const glm::vec2 h = sprite->size * 0.5f;
            auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
            flats_.push_back({textures_.textureFor(sprite->sprite), {at(-h.x, h.y), at(h.x, h.y), at(h.x, -h.y), at(-h.x, -h.y)},
                              sprite->color, depthOf(glm::vec3(m[3])), 0});
        }
        if (const auto* effect = object->getComponent<ParticleSystem>()) {
            for (const ParticleSystem::Particle& p : effect->particles()) {
                const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                // Shrinks and fades as it ages.
                const float half = effect->settings.size * 0.5f * (1.0f - 0.6f * life);
                Color c = p.color;
                c.a *= 1.0f - life * life;
                if (c.a <= 0.0f) continue;
                const glm::vec3 r = right * half, u = up * half;
                flats_.push_back({textures_.dot(), {p.position - r + u, p.position + r + u, p.position + r - u, p.position - r - u},
                                  c, depthOf(p.position), 0});
            }
        }
    }
    // Stable: sprites keep their tree order among themselves, as they blend over one another.
    std::stable_sort(meshes_.begin(), meshes_.end(), [](const MeshItem& a, const MeshItem& b) { return a.nearest < b.nearest; });
    for (Flat& f : flats_) {
        // The meshes wholly behind it (a depth test passes on equal depths) are drawn before it.
        f.bucket = std::size_t(std::upper_bound(meshes_.begin(), meshes_.end(), f.depth,
                                                [](float d, const MeshItem& m) { return d < m.nearest; }) -
                               meshes_.begin());
    }
    std::stable_sort(flats_.begin(), flats_.end(), [](const Flat& a, const Flat& b) { return a.bucket < b.bucket; });
}

void WorldPass::drawMesh(const MeshItem& item, const glm::mat4& vp) {
    lit_.use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(vp));
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    const Color& c = item.mesh->material->color;
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(uColor_, c.r, c.g, c.b, c.a);
    glUniform1f(uShininess_, std::max(1.0f, item.mesh->material->shininess));
    buffers_.draw(item.mesh->mesh);
}

}  // namespace engine
