#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Bullet's dynamics world, with the bounding boxes of bodies at rest (the
/// floor, walls, landed blocks) handed back unchanged each step instead of
/// being worked out anew: a step costs what its moving bodies cost, and every
/// step comes out as it did when every box was worked out every step.
class RestingBoxWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override;
};

}  // namespace engine
