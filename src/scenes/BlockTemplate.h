#pragma once

#include "engine/scene/Prefab.h"

namespace huedrop {

/// The template every block and stone of the play field is copied from:
/// tag "Block", a vertical-only continuous rigid body with a box collider, a
/// cube mesh, a BlockController with the landing sound, and three effect
/// children: 0 the falling trail, 1 the landing burst, 2 the break burst.
engine::Prefab blockTemplate();

}  // namespace huedrop
