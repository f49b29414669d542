#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;

/// A scene: the objects of one screen of the game, in creation order, and the
/// walks the frame loop makes over their behaviours. Objects created during a
/// walk join it in the next walk; destruction waits for the end of the frame.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    /// A new, empty, active object (a root, or the last child of parent).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// A copy of the template as a new root object at the given world position and rotation.
    GameObject& instantiate(const Prefab& prefab, glm::vec3 position, glm::vec3 eulerAngles);
    /// The first active object with that name, in creation order, or nullptr.
    GameObject* find(const std::string& name) const;
    /// Like find, but throws std::runtime_error naming the object when there is none.
    GameObject& require(const std::string& name) const;
    /// An object by "/"-separated path of names from a root, active or not, or nullptr.
    GameObject* findPath(const std::string& path) const;
    std::vector<GameObject*> roots() const;
    /// Calls visit(GameObject&) for every live root object in creation order, without making a list.
    template <class Visit>
    void forEachRoot(Visit&& visit) const {
        for (auto& o : objects_)
            if (!o->parent() && !o->destroyed()) visit(*o);
    }
    /// Calls visit(GameObject&) for every live object in creation order, without making a list.
    template <class Visit>
    void forEachObject(Visit&& visit) const {
        for (auto& o : objects_)
            if (!o->destroyed()) visit(*o);
    }
    /// Every live object in creation order.
    std::vector<GameObject*> objects() const;
    std::size_t objectCount() const { return objects_.size(); }
    /// The first component of type T on any live object, in creation order.
    template <class T>
    T* findComponent() const {
        for (auto& o : objects_)
            if (!o->destroyed())
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    /// Marks the object and its descendants for destruction at the end of this
    /// frame, or delaySeconds of game time from now.
    void destroy(GameObject& object, double delaySeconds = 0);

    // The walks, called by the frame loop in this order within a frame.
    void runSetups();
    void runFixedUpdates();
    void dispatchCollision(GameObject& a, GameObject& b);
    void runUpdates();
    void runRoutines();
    void flushDestroyed();

private:
    friend class GameObject;
    friend class Behaviour;
    void registerBehaviour(Behaviour& behaviour);
    static bool eligible(const Behaviour& b);

    /// The behaviours one walk still has to look at, in the scene's order: one
    /// that has nothing left to do for the walk is dropped after a walk and
    /// comes back in its place when it has, so a walk looks at a handful of
    /// behaviours instead of every one of the scene.
    struct Walk {
        std::vector<Behaviour*> list;
        bool Behaviour::*listed;       // the behaviour's own mark that this walk lists it
        std::size_t at = notWalking;  // the place being looked at while the walk is under way
        static constexpr std::size_t notWalking = ~std::size_t(0);
    };
    /// Calls visit(Behaviour&) for each behaviour of the walk, in order, that
    /// was in the scene when the walk began; then drops the ones keep() refuses.
    template <class Visit, class Keep>
    void walk(Walk& w, Visit&& visit, Keep&& keep);
    void rejoin(Walk& w, Behaviour& behaviour);

    struct DelayedDestroy {
        Handle<GameObject> object;
        double dueTime;
    };

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // Those of behaviours_ not yet set up, in the same order: the set-up walk,
    // run several times a frame, looks at these alone.
    std::vector<Behaviour*> unstarted_;
    int settingUp_ = 0;  // runSetups calls under way (a set-up may load things that set up)
    std::vector<DelayedDestroy> delayed_;
    bool anyMarked_ = false;
    std::uint64_t ranked_ = 0;  // behaviours registered so far: the next one's rank
    Walk updateWalk_;
    Walk fixedWalk_;
    Walk routineWalk_;
    // What was marked since the last clean-up, and that clean-up's own list: a
    // clean-up walks the marked objects' subtrees, not every object's ancestors.
    std::vector<GameObject*> marked_;
    std::vector<GameObject*> cleanUp_;
    void doomSubtree(GameObject& object);
};

}  // namespace engine
