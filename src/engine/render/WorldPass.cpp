#include "engine/render/WorldPass.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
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
// Each drawn copy of the mesh brings its own transform and material.
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aShininess;
layout(location = 11) in vec4 aFace;
uniform mat4 uViewProjection;
out vec3 vLocal;
out vec3 vNormal;
flat out mat3 vNormalMatrix;
flat out vec4 vColor;
flat out float vShininess;
flat out vec4 vFace;
void main() {
    vLocal = aPosition;
    vNormal = aNormal;
    vNormalMatrix = aNormalMatrix;
    vColor = aColor;
    vShininess = aShininess;
    vFace = aFace;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

const char* litFragment = R"(in vec3 vLocal;
in vec3 vNormal;
flat in mat3 vNormalMatrix;
flat in vec4 vColor;
flat in float vShininess;
flat in vec4 vFace;
uniform sampler2D uFace;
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
    vec3 world = normalize(vNormalMatrix * shaped);
    float diffuse = max(dot(world, light), 0.0);
    vec3 base = vColor.rgb;
    // The front face's picture, rows from the top. Its derivatives are taken
    // here, where every fragment runs, for the read that only some make.
    vec2 st = mix(vFace.xy, vFace.zw, vec2(vLocal.x + 0.5, 0.5 - vLocal.y));
    vec2 stX = dFdx(st), stY = dFdy(st);
    if (vFace.z > vFace.x && n.z > 0.5) {
        vec4 mark = textureGrad(uFace, st, stX, stY);
        base = base * (1.0 - mark.a) + mark.rgb;  // premultiplied
    }
    // Tuned so a face seen head-on shows the material's own colour.
    vec3 color = base * (0.55 + 0.75 * diffuse);
    if (edge < bevel) {
        vec3 h = normalize(light + vec3(0.0, 0.0, 1.0));
        color += vec3(0.35) * pow(max(dot(world, h), 0.0), vShininess);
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
    : quads_(quads), textures_(textures), lit_(std::make_unique<ShaderProgram>(litVertex, litFragment)) {
    uViewProjection_ = lit_->uniform("uViewProjection");
    lit_->use();
    glUniform1i(lit_->uniform("uFace"), 0);
}

WorldPass::~WorldPass() = default;

void WorldPass::warmUp() {
    if (warm_ || drawCalls_ > 0) return;
    warm_ = true;
    // One copy of a mesh squeezed to a point: nothing reaches the target, but the
    // driver makes the program's code for the state meshes are drawn with.
    instances_.assign(1, {glm::mat4(0.0f), glm::mat3(1.0f), glm::vec4(0.0f), 1.0f, glm::vec4(0.0f)});
    lit_->use();
    bindFace(0);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
    litKnown_ = false;
    uploadedList_ = nullptr;  // the copies' buffer now holds this one
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    buffers_.draw(Mesh::Cube, instances_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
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
    quads_.begin(vp);
    std::size_t next = 0;
    for (std::size_t m = 0; m <= meshes_.size();) {
        for (; next < flats_.size() && flats_[next].bucket <= m; ++next) {
            const Flat& f = flats_[next];
            quads_.add(f.region.texture, f.corners, f.region.uvMin, f.region.uvMax, f.color);
        }
        if (m == meshes_.size()) break;
        // The meshes up to the next flat that lies in front of some of them, of one
        // kind, with their face pictures (if any) in one texture, are one draw.
        const std::size_t stop = next < flats_.size() ? flats_[next].bucket : meshes_.size();
        unsigned faces = meshes_[m].face.texture;
        std::size_t end = m + 1;
        for (; end < stop && meshes_[end].mesh->mesh == meshes_[m].mesh->mesh; ++end) {
            const unsigned face = meshes_[end].face.texture;
            if (face && faces && face != faces) break;
            if (face) faces = face;
        }
        quads_.flush();
        collectMeshes(m, end);
        m = end;
    }
    quads_.flush();
}

void WorldPass::collect(const Scene& scene, const glm::mat4& view, const glm::mat4& cameraWorld) {
    meshes_.clear();
    flats_.clear();
    // Camera-facing axes for particles.
    const glm::vec3 right = glm::vec3(cameraWorld[0]), up = glm::vec3(cameraWorld[1]);
    auto depthOf = [&](const glm::vec3& p) { return (view * glm::vec4(p, 1.0f)).z; };  // larger is nearer
    scene.forEachObject([&](const GameObject& shown) {
        const GameObject* object = &shown;
        if (!object->activeInHierarchy()) return;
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
            const SpriteRef& face = mesh->material->face;
            meshes_.push_back({mesh, model, nearest, face ? textures_.regionFor(face) : TextureRegion{0, {0, 0}, {0, 0}}});
        }
        if (const auto* sprite = object->getComponent<SpriteRenderer>(); sprite && sprite->color.a > 0.0f) {
            const glm::mat4 m = object->localToWorld();
            const glm::vec2 h = sprite->size * 0.5f;
            auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
            flats_.push_back({textures_.regionFor(sprite->sprite), {at(-h.x, h.y), at(h.x, h.y), at(h.x, -h.y), at(-h.x, -h.y)},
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
                flats_.push_back({textures_.dotRegion(), {p.position - r + u, p.position + r + u, p.position + r - u, p.position - r - u},
                                  c, depthOf(p.position), 0});
            }
        }
    });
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

void WorldPass::bindFace(unsigned texture) {
    // A run without pictures reads none, but samples from the atlas all the same:
    // one texture state for every mesh draw, so the driver needs one program variant.
    const unsigned bound = texture ? texture : textures_.atlas().texture();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, bound);
}

void WorldPass::collectMeshes(std::size_t first, std::size_t end) {
    instances_.clear();
    unsigned faces = 0;
    for (std::size_t i = first; i < end; ++i) {
        const MeshItem& item = meshes_[i];
        const Material& material = *item.mesh->material;
        const Color& c = material.color;
        glm::vec4 face{0.0f};
        if (item.face.texture) {
            faces = item.face.texture;
            const glm::vec2 lo = item.face.at(material.faceMin), hi = item.face.at(material.faceMax);
            face = {lo, hi};
        }
        instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model))), {c.r, c.g, c.b, c.a},
                              std::max(1.0f, material.shininess), face});
    }
    DrawList* list = quads_.list();
    if (!list) return;
    list->addMeshes(meshes_[first].mesh->mesh, faces, instances_.data(), instances_.size());
    // Nothing new may go into the atlas once this frame reads from it.
    if (quads_.mode() == QuadBatch::Mode::Draw && faces && faces == textures_.atlas().texture()) textures_.atlas().markDrawn();
}

void WorldPass::upload(const DrawList& list) {
    if (uploadedList_ == &list && uploaded_ == list.generation()) return;
    uploadedList_ = &list;
    uploaded_ = list.generation();
    buffers_.upload(list.copies());
}

void WorldPass::draw(const DrawList& list, const DrawList::Step& step) {
    const glm::mat4& vp = list.viewProjections()[step.viewProjection];
    lit_->use();
    bindFace(step.texture);
    if (!litKnown_ || litSet_ != vp) {
        litKnown_ = true;
        litSet_ = vp;
        glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(vp));
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    buffers_.draw(step.mesh, step.first, step.count);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    ++drawCalls_;
}

}  // namespace engine
