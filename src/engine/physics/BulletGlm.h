#pragma once

// Conversions between the engine's glm types and Bullet's, and between the
// engine's Euler degrees (applied z, then x, then y) and Bullet rotations.

#include <btBulletDynamicsCommon.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace engine::bulletglm {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }

inline glm::vec3 toGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

inline btQuaternion rotationFromEuler(glm::vec3 degrees) {
    glm::quat q = glm::quat_cast(
        glm::eulerAngleYXZ(glm::radians(degrees.y), glm::radians(degrees.x), glm::radians(degrees.z)));
    return {q.x, q.y, q.z, q.w};
}

inline glm::vec3 eulerFromRotation(const btQuaternion& r) {
    glm::quat q(static_cast<float>(r.w()), static_cast<float>(r.x()), static_cast<float>(r.y()),
                static_cast<float>(r.z()));
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return glm::degrees(glm::vec3(x, y, z));
}

}  // namespace engine::bulletglm
