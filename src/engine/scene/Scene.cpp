#include "engine/scene/Scene.h"

#include "engine/scene/Behaviour.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {
    updateWalk_.listed = &Behaviour::inUpdateWalk_;
    fixedWalk_.listed = &Behaviour::inFixedWalk_;
    routineWalk_.listed = &Behaviour::inRoutineWalk_;
}

Scene::~Scene() {
    behaviours_.clear();
    unstarted_.clear();
    updateWalk_.list.clear();
    fixedWalk_.list.clear();
    routineWalk_.list.clear();
    // Newest first, so children and the components that lean on older objects go first.
    while (!objects_.empty()) objects_.pop_back();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) object.setParent(parent, false);
    return object;
}

GameObject& Scene::instantiate(const Prefab& prefab, glm::vec3 position, glm::vec3 eulerAngles) {
    if (!prefab) throw std::invalid_argument("instantiate: the template \"" + prefab.name + "\" has no builder");
    GameObject& object = createObject(prefab.name);
    prefab.build(object);
    // Placed after the build, so these values win over a root position or rotation set by the
    // builder.
    object.setPosition(position);
    object.setLocalEulerAngles(eulerAngles);
    return object;
}

GameObject* Scene::find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name() == name && !o->destroyed() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject& Scene::require(const std::string& name) const {
    if (GameObject* o = find(name)) return *o;
    throw std::runtime_error("no active object \"" + name + "\" in scene \"" + name_ + "\"");
}

GameObject* Scene::findPath(const std::string& path) const {
    std::string first = path.substr(0, path.find('/'));
    for (auto& o : objects_) {
        if (o->parent() || o->destroyed() || o->name() != first) continue;
        // A path without a slash is its own first name: "Door" matches here, while "Hall/Door"
        // looks for "Door" below each root named "Hall" until one has it.
        if (first.size() == path.size()) return o.get();
        if (GameObject* found = o->findPath(path.substr(first.size() + 1))) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> result;
    for (auto& o : objects_)
        if (!o->parent() && !o->destroyed()) result.push_back(o.get());
    return result;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> result;
    for (auto& o : objects_)
        if (!o->destroyed()) result.push_back(o.get());
    return result;
}

void Scene::destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds > 0) {
        delayed_.push_back({object.handle(), Clock::current().time() + delaySeconds});
        return;
    }
    // One already on its way (a part of it going may ask for others) is not kept:
    // it is gone before the next clean-up.
    if (object.dead_) return;
    object.markedForDestroy_ = true;
    anyMarked_ = true;
    marked_.push_back(&object);
}

// Asked for behaviour after behaviour in every walk of a frame, in this file alone.
inline bool Scene::eligible(const Behaviour& b) {
    const GameObject& o = b.gameObject();
    return b.enabled && !o.destroyed() && o.activeInHierarchy();
}

void Scene::runSetups() {
    // Only the outermost walk drops the ones set up, so no walk under way loses its place.
    struct Leave {
        Scene& scene;
        ~Leave() {
            if (--scene.settingUp_ == 0) std::erase_if(scene.unstarted_, [](const Behaviour* b) { return b->started_; });
        }
    };
    ++settingUp_;
    Leave leave{*this};
    // Re-read the size: a set-up that creates objects gets their set-ups run in the same pass.
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (b->started_ || !eligible(*b)) continue;
        b->started_ = true;
        b->guarded(Behaviour::Step::SetUp, [b] { b->start(); });
    }
}

void Scene::registerBehaviour(Behaviour& behaviour) {
    behaviour.scene_ = this;
    behaviour.rank_ = ranked_++;
    behaviours_.push_back(&behaviour);
    unstarted_.push_back(&behaviour);
    // The newest comes last in each walk that has anything for it to do.
    const auto join = [&behaviour](Walk& w, bool wanted) {
        if (!wanted) return;
        w.list.push_back(&behaviour);
        behaviour.*(w.listed) = true;
    };
    join(updateWalk_, behaviour.updates_);
    join(fixedWalk_, behaviour.fixedUpdates_);
    join(routineWalk_, !behaviour.routines_.empty());
}

void Scene::rejoin(Walk& w, Behaviour& behaviour) {
    // One whose object goes would never be visited again.
    if (behaviour.*(w.listed) || behaviour.gameObject().destroyed()) return;
    const auto at = std::lower_bound(w.list.begin(), w.list.end(), behaviour.rank_,
                                     [](const Behaviour* b, std::uint64_t rank) { return b->rank_ < rank; });
    const std::size_t place = std::size_t(at - w.list.begin());
    w.list.insert(at, &behaviour);
    behaviour.*(w.listed) = true;
    // A walk under way keeps its place: one that comes back behind it waits for the next walk, as
    // it would in a walk of every behaviour, and one ahead of it is visited in this one.
    if (w.at != Walk::notWalking && place <= w.at) ++w.at;
}

template <class Visit, class Keep>
void Scene::walk(Walk& w, Visit&& visit, Keep&& keep) {
    if (w.at != Walk::notWalking) {
        // A walk from within the same walk: every behaviour, as the scene holds them now.
        const std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n; ++i) visit(*behaviours_[i]);
        return;
    }
    // Behaviours made during the walk join the next one.
    const std::uint64_t newest = ranked_;
    bool drops = false;
    for (w.at = 0; w.at < w.list.size(); ++w.at) {
        Behaviour* b = w.list[w.at];
        if (b->rank_ >= newest) break;
        visit(*b);
        drops = drops || !keep(*b);
    }
    w.at = Walk::notWalking;
    if (!drops) return;
    std::erase_if(w.list, [&](Behaviour* b) {
        if (keep(*b)) return false;
        b->*(w.listed) = false;
        return true;
    });
}

void Scene::runFixedUpdates() {
    walk(
        fixedWalk_,
        [](Behaviour& b) {
            if (b.fixedUpdates_ && b.started_ && eligible(b)) b.guarded(Behaviour::Step::Physics, [&b] { b.fixedUpdate(); });
        },
        [](const Behaviour& b) { return b.fixedUpdates_; });
}

void Scene::dispatchCollision(GameObject& a, GameObject& b) {
    auto deliver = [](GameObject& self, GameObject& other) {
        for (std::size_t i = 0; i < self.components().size(); ++i) {
            auto* behaviour = self.components()[i]->as<Behaviour>();
            if (!behaviour || !behaviour->started_ || !eligible(*behaviour) || other.destroyed() ||
                behaviour->stopped(Behaviour::Step::Contact))
                continue;
            behaviour->guarded(Behaviour::Step::Contact, [&] { behaviour->onCollisionEnter(other); });
        }
    };
    deliver(a, b);
    deliver(b, a);
}

void Scene::runUpdates() {
    walk(
        updateWalk_,
        [](Behaviour& b) {
            if (b.updates_ && b.started_ && eligible(b)) b.guarded(Behaviour::Step::PerFrame, [&b] { b.update(); });
        },
        [](const Behaviour& b) { return b.updates_; });
}

void Scene::runRoutines() {
    const Clock& clock = Clock::current();
    walk(
        routineWalk_,
        [&clock](Behaviour& b) {
            if (b.routines_.empty() || !Routine::due(clock.time(), b.routinesWakeAt_)) return;
            const GameObject& o = b.gameObject();
            if (!o.destroyed() && o.activeInHierarchy()) b.resumeRoutines(clock.time(), clock.frameCount());
        },
        [](const Behaviour& b) { return !b.routines_.empty(); });
}

void Scene::doomSubtree(GameObject& object) {
    if (object.doomed_) return;  // already taken with a marked ancestor
    if (object.scene_ == this) {
        object.doomed_ = true;
        cleanUp_.push_back(&object);
    }
    for (GameObject* child : object.children_) doomSubtree(*child);
}

void Scene::flushDestroyed() {
    const double now = Clock::current().time();
    for (auto& d : delayed_) {
        if (GameObject* o = d.object.get(); o && d.dueTime <= now + 1e-6) {
            o->markedForDestroy_ = true;
            anyMarked_ = true;
            marked_.push_back(o);
        }
    }
    std::erase_if(delayed_, [now](const DelayedDestroy& d) { return !d.object || d.dueTime <= now + 1e-6; });
    if (!anyMarked_) return;
    anyMarked_ = false;

    // A marked object takes its whole subtree with it: this scene's objects in it
    // are the ones that go (each of them is doomed only in the clean-up that ends it).
    cleanUp_.clear();
    for (GameObject* m : marked_) doomSubtree(*m);
    marked_.clear();
    for (GameObject* o : cleanUp_) {
        o->markDead();
        if (o->parent_ && !o->parent_->doomed_) std::erase(o->parent_->children_, o);
    }
    std::erase_if(behaviours_, [](Behaviour* b) { return b->gameObject().doomed_; });
    for (Walk* w : {&updateWalk_, &fixedWalk_, &routineWalk_})
        std::erase_if(w->list, [](Behaviour* b) { return b->gameObject().doomed_; });
    std::erase_if(unstarted_, [](Behaviour* b) { return b->gameObject().doomed_; });
    // Destroy newest first, like the scene's own teardown.
    for (std::size_t i = objects_.size(); i-- > 0;)
        if (objects_[i]->doomed_) objects_[i].reset();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
}

}  // namespace engine
