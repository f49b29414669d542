#include "engine/scene/GameObject.h"

#include "engine/core/Parse.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <stdexcept>

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    markDead();
    // Components go in reverse order of creation, so later parts never outlive the ones they lean on.
    // Each leaves the list before it goes, so what its destructor looks up never finds it.
    while (!components_.empty()) {
        std::unique_ptr<Component> last = std::move(components_.back());
        components_.pop_back();
        last.reset();
    }
}

bool GameObject::computeActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::throwNoChild(int index) const {
    throw std::out_of_range("\"" + name_ + "\" has no child " + std::to_string(index) + " (it has " +
                            std::to_string(childCount()) + ")");
}

GameObject& GameObject::requireChild(const std::string& name) const {
    if (GameObject* child = findChild(name)) return *child;
    throw std::runtime_error("\"" + name_ + "\" has no child \"" + name + "\"");
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (GameObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

GameObject* GameObject::findPath(const std::string& path) const {
    const GameObject* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->findChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("\"" + name_ + "\" cannot become its own descendant");
    glm::vec3 world = position();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        // Room for a block's effects at once.
        if (parent_->children_.empty()) parent_->children_.reserve(4);
        parent_->children_.push_back(this);
    }
    touched();
    ++treeChanges_;
    if (keepWorldPosition) setPosition(world);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

glm::mat4 GameObject::localToWorld() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    // Euler degrees applied z, then x, then y. Most objects never rotate: the
    // rotations are skipped for them, as they cost more than the rest of a frame's transforms.
    if (localEuler_.y != 0.0f) m = glm::rotate(m, glm::radians(localEuler_.y), {0, 1, 0});
    if (localEuler_.x != 0.0f) m = glm::rotate(m, glm::radians(localEuler_.x), {1, 0, 0});
    if (localEuler_.z != 0.0f) m = glm::rotate(m, glm::radians(localEuler_.z), {0, 0, 1});
    if (localScale_ != glm::vec3(1.0f)) m = glm::scale(m, localScale_);
    return parent_ ? parent_->localToWorld() * m : m;
}

glm::vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    // Ancestors that only move (the usual case) add up; anything else takes the full matrices.
    glm::vec3 sum = localPosition_;
    for (const GameObject* p = parent_; p; p = p->parent_) {
        if (p->localEuler_ != glm::vec3(0.0f) || p->localScale_ != glm::vec3(1.0f))
            return glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
        sum += p->localPosition_;
    }
    return sum;
}

void GameObject::setPosition(glm::vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    // Ancestors that only move (the usual case, and every falling block in every
    // step): their offset, added up as their matrices would add it, taken off;
    // the same numbers as through the inverse matrix without inverting one.
    constexpr int deepest = 8;
    const GameObject* chain[deepest];
    int depth = 0;
    bool moveOnly = true;
    for (const GameObject* p = parent_; p && moveOnly; p = p->parent_) {
        moveOnly = depth < deepest && p->localEuler_ == glm::vec3(0.0f) && p->localScale_ == glm::vec3(1.0f);
        if (moveOnly) chain[depth++] = p;
    }
    if (!moveOnly) {
        setLocalPosition(glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.0f)));
        return;
    }
    // From the root down, each child's offset added to its parent's, as localToWorld multiplies.
    glm::vec3 offset = chain[depth - 1]->localPosition_;
    for (int i = depth - 2; i >= 0; --i) offset = chain[i]->localPosition_ + offset;
    setLocalPosition(world - offset);
}

glm::vec3 GameObject::eulerAngles() const {
    return parent_ ? parent_->eulerAngles() + localEuler_ : localEuler_;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component* raw = component.get();
    // Room for a block's parts at once: its list would otherwise grow three times over.
    if (components_.empty()) components_.reserve(8);
    if (components_.size() < typesKept) firstTypes_[components_.size()] = raw->type_;
    components_.push_back(std::move(component));
    if (auto* behaviour = raw->as<Behaviour>()) scene_->registerBehaviour(*behaviour);
}

void GameObject::throwMissing(const char* type) const {
    throw std::runtime_error("\"" + name_ + "\" has no " + demangle(type));
}

}  // namespace engine
