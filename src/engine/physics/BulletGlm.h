#pragma once

// Conversions between the engine's glm types and Bullet's, and between the
// engine's Euler degrees (applied z, then x, then y) and Bullet rotations.

#include "engine/core/DetMath.h"

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine::bulletglm {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }

inline glm::vec3 toGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

// The engine's own sine, cosine and arc tangent, not the C library's: a body's
// turn is the same to the bit on every build. The matrices are glm's
// eulerAngleYXZ and extractEulerAngleYXZ, term for term.
inline btQuaternion rotationFromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const float ch = DetMath::cos(r.y), sh = DetMath::sin(r.y);
    const float cp = DetMath::cos(r.x), sp = DetMath::sin(r.x);
    const float cb = DetMath::cos(r.z), sb = DetMath::sin(r.z);
    glm::mat3 m;
    m[0][0] = ch * cb + sh * sp * sb;
    m[0][1] = sb * cp;
    m[0][2] = -sh * cb + ch * sp * sb;
    m[1][0] = -ch * sb + sh * sp * cb;
    m[1][1] = cb * cp;
    m[1][2] = sb * sh + ch * sp * cb;
    m[2][0] = sh * cp;
    m[2][1] = -sp;
    m[2][2] = ch * cp;
    const glm::quat q = glm::quat_cast(m);
    return {q.x, q.y, q.z, q.w};
}

inline glm::vec3 eulerFromRotation(const btQuaternion& r) {
    const glm::quat q(static_cast<float>(r.w()), static_cast<float>(r.x()), static_cast<float>(r.y()),
                      static_cast<float>(r.z()));
    const glm::mat3 m = glm::mat3_cast(q);
    const float y = DetMath::atan2(m[2][0], m[2][2]);
    const float c2 = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    const float x = DetMath::atan2(-m[2][1], c2);
    const float s1 = DetMath::sin(y), c1 = DetMath::cos(y);
    const float z = DetMath::atan2(s1 * m[1][2] - c1 * m[1][0], c1 * m[0][0] - s1 * m[0][2]);
    return glm::degrees(glm::vec3(x, y, z));
}

}  // namespace engine::bulletglm
