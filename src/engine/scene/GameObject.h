#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Behaviour;

/// A scene object: name, tag, active flag, a place in the tree and a transform
/// (local position, rotation as Euler degrees, scale), and its components.
/// Objects are owned by their Scene; keep Handles, not raw pointers, across frames.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const {
        // Asked for every behaviour in every walk of a frame; the tree changes far less often.
        if (activeKnownAt_ != treeChanges_) {
            activeKnown_ = computeActiveInHierarchy();
            activeKnownAt_ = treeChanges_;
        }
        return activeKnown_;
    }
    void setActive(bool active) {
        if (active == active_) return;
        active_ = active;
        touched();
        ++treeChanges_;
    }
    /// Marked for destruction (it goes at the end of the frame).
    bool destroyed() const { return dead_ || markedForDestroy_; }

    // The tree.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Child by index; throws std::out_of_range naming this object when there is none.
    GameObject& child(int index) const {
        // Asked many times a frame: only the message of a missing child is made out of line.
        if (index < 0 || index >= childCount()) throwNoChild(index);
        return *children_[static_cast<std::size_t>(index)];
    }
    /// First direct child with that name, or nullptr.
    GameObject* findChild(const std::string& name) const;
    /// Like findChild, but throws std::runtime_error naming both objects when there is none.
    GameObject& requireChild(const std::string& name) const;
    /// Descendant by a "/"-separated path of names below this object, or nullptr.
    GameObject* findPath(const std::string& path) const;
    /// Re-parents; with keepWorldPosition the object stays where it is in the world.
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    /// "Parent/Child/Grandchild" from the root.
    std::string path() const;

    // The transform.
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        touched();
    }
    glm::vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(glm::vec3 e) {
        localEuler_ = e;
        touched();
    }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s) {
        localScale_ = s;
        touched();
    }
    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    /// World rotation as Euler degrees (parents' rotations added; the engine's
    /// objects rotate about one axis at a time, for which that is exact).
    glm::vec3 eulerAngles() const;
    glm::mat4 localToWorld() const;
    /// Grows whenever the transform, parent or active flag of this object or of
    /// an ancestor changes: an unchanged stamp means an unchanged world pose.
    std::uint64_t poseStamp() const {
        std::uint64_t stamp = changedAt_;
        for (const GameObject* p = parent_; p; p = p->parent_) stamp = stamp > p->changedAt_ ? stamp : p->changedAt_;
        return stamp;
    }

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        owned->Component::type_ = ComponentType::of<T>();
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        if constexpr (!std::is_base_of_v<Component, std::remove_cv_t<T>>) {
            return nullptr;
        } else {
            // The class numbers of the first components are kept in the object:
            // a look-up reads them, not every component it passes over.
            const std::size_t n = components_.size();
            for (std::size_t i = 0; i < n; ++i) {
                const ComponentType::Id exact = i < typesKept ? firstTypes_[i] : components_[i]->type_;
                if (Component::isA<T>(exact, *components_[i])) return static_cast<T*>(components_[i].get());
            }
            return nullptr;
        }
    }
    /// Like getComponent but throws std::runtime_error naming the object and the type when absent.
    template <class T>
    T& requireComponent() const {
        if (T* t = getComponent<T>()) return *t;
        throwMissing(typeid(T).name());
    }
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) return t;
        for (GameObject* c : children_)
            if (T* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Handle<GameObject> handle() { return Handle<GameObject>(life_, this); }
    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);
    [[noreturn]] void throwMissing(const char* type) const;
    [[noreturn]] void throwNoChild(int index) const;
    bool computeActiveInHierarchy() const;
    void markDead() {
        dead_ = true;
        life_->alive = false;
    }
    void touched() { changedAt_ = ++changes_; }

    // Counted over the whole run, so a stamp is never handed out twice.
    inline static std::uint64_t changes_ = 0;      // transform, parent and active changes of any object
    inline static std::uint64_t treeChanges_ = 1;  // parent and active changes of any object

    // What every walk of a frame reads comes first, together in one cache line:
    // the flags, the kept active-in-hierarchy answer and the component list with
    // the class numbers of its first components.
    static constexpr std::size_t typesKept = 6;
    bool active_ = true;
    bool markedForDestroy_ = false;
    bool doomed_ = false;  // goes in the scene's current clean-up (it or an ancestor was marked)
    bool dead_ = false;    // as !life_->alive, kept here so that asking costs no trip to the lifeline
    mutable bool activeKnown_ = false;
    mutable std::uint64_t activeKnownAt_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    ComponentType::Id firstTypes_[typesKept] = {};  // the exact classes of components_[0..typesKept)
    GameObject* parent_ = nullptr;
    Scene* scene_;
    std::uint64_t changedAt_ = 0;
    glm::vec3 localPosition_{0.0f};
    glm::vec3 localEuler_{0.0f};
    glm::vec3 localScale_{1.0f};
    std::vector<GameObject*> children_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::shared_ptr<Lifeline> life_ = std::make_shared<Lifeline>();
};

template <class Self>
Handle<Self> Component::handleAs(Self* self) const {
    return Handle<Self>(object_->lifeline(), self);
}

}  // namespace engine
