// Placeholder until the Bullet back end lands.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
struct PhysicsWorld::Impl { glm::vec3 gravity{0, -9.81f, 0}; };
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
// The world is built on the first call and lives until the program ends. Callers share this one
// object, so gravity set through one reference is seen through another.
PhysicsWorld& PhysicsWorld::current() { static PhysicsWorld w; return w; }
glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(glm::vec3 g) { impl_->gravity = g; }
// The time step is unused: nothing moves here and the contact list comes back empty.
std::vector<Contact> PhysicsWorld::step(double) { return {}; }
std::size_t PhysicsWorld::bodyCount() const { return 0; }

struct Rigidbody::Impl { float mass = 1; bool kinematic = false, gravity = true, detect = true; glm::vec3 v{0}; };
Rigidbody::Rigidbody() : impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the header, because deleting the Impl held by unique_ptr needs its
// full definition, which stands just above.
Rigidbody::~Rigidbody() = default;
float Rigidbody::mass() const { return impl_->mass; }
void Rigidbody::setMass(float m) { impl_->mass = m; }
bool Rigidbody::isKinematic() const { return impl_->kinematic; }
void Rigidbody::setKinematic(bool k) { impl_->kinematic = k; }
bool Rigidbody::useGravity() const { return impl_->gravity; }
void Rigidbody::setUseGravity(bool g) { impl_->gravity = g; }
bool Rigidbody::detectCollisions() const { return impl_->detect; }
void Rigidbody::setDetectCollisions(bool d) { impl_->detect = d; }
void Rigidbody::setVerticalOnly(bool) {}
void Rigidbody::setContinuous(bool) {}
// Force and mode are both dropped, so velocity() gives what setVelocity last stored, or zero
// before that.
void Rigidbody::addForce(glm::vec3, ForceMode) {}
glm::vec3 Rigidbody::velocity() const { return impl_->v; }
void Rigidbody::setVelocity(glm::vec3 v) { impl_->v = v; }
BoxCollider::BoxCollider() = default;
BoxCollider::~BoxCollider() = default;
}  // namespace engine
