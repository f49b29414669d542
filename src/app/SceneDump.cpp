/*
 * Takes a snapshot of the running game as JSON and writes it to a file or standard output.
 * capture() collects the clock, level parameters, records and scene, and object() walks the tree
 * from each root, with components() describing each node. write() sees only the finished JSON, but
 * capture() reads live engine state and so must run before the engine shuts down.
 */
#include "app/SceneDump.h"

#include "engine/core/Color.h"
#include "engine/core/OutputFile.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/GameManager.h"

#include <cstdio>
#include <stdexcept>

namespace huedrop::app {
namespace {

nlohmann::json color(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// A key appears only if the object has that component. Starting from object() makes a bare object
// give {} rather than null.
nlohmann::json components(const engine::GameObject& o) {
    nlohmann::json out = nlohmann::json::object();
    if (auto* t = o.getComponent<engine::Text>()) out["text"] = t->text;
    // An image without a sprite gives "sprite": null, which a reader can tell from no image at
    // all. Both branches are wrapped as json because the conditional needs one common type.
    if (auto* i = o.getComponent<engine::Image>())
        out["image"] = {{"sprite", i->sprite ? nlohmann::json(i->sprite->name) : nlohmann::json(nullptr)},
                        {"color", color(i->color)}};
    if (auto* s = o.getComponent<engine::SpriteRenderer>()) out["sprite"] = {{"color", color(s->color)}};
    if (auto* g = o.getComponent<engine::CanvasGroup>())
        out["canvasGroup"] = {{"alpha", g->alpha}, {"interactable", g->interactable}, {"blocksRaycasts", g->blocksRaycasts}};
    if (auto* b = o.getComponent<engine::Button>()) out["button"] = {{"interactable", b->interactable}};
    if (auto* r = o.getComponent<engine::Rigidbody>())
        out["rigidbody"] = {{"kinematic", r->isKinematic()}, {"useGravity", r->useGravity()}, {"detectCollisions", r->detectCollisions()}};
    if (auto* m = o.getComponent<engine::MeshRenderer>())
        out["meshRenderer"] = {{"enabled", m->enabled},
                               {"material", m->material ? nlohmann::json(m->material->name) : nlohmann::json(nullptr)}};
    return out;
}

}  // namespace

// Recurses depth first. A destroyed child is left out with everything below it, while an inactive
// one is kept and told apart by its flags. A leaf has an empty array, not null.
nlohmann::json SceneDump::object(const engine::GameObject& o) {
    const glm::vec3 p = o.position();
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < o.childCount(); ++i) {
        const engine::GameObject& c = o.child(i);
        if (!c.destroyed()) children.push_back(object(c));
    }
    return {{"name", o.name()},
            {"tag", o.tag()},
            {"active", o.activeSelf()},
            {"activeInHierarchy", o.activeInHierarchy()},
            {"position", {p.x, p.y, p.z}},
            {"components", components(o)},
            {"children", std::move(children)}};
}

nlohmann::json SceneDump::capture() {
    engine::Scene* scene = engine::SceneManager::current().activeScene();
    nlohmann::json out;
    out["scene"] = scene ? nlohmann::json(scene->name()) : nlohmann::json(nullptr);
    out["frame"] = engine::Time::frameCount();
    out["timeScale"] = engine::Time::timeScale();
    // Null means no parameters are set, and {} that they are set but empty.
    if (GameManager::levelParameters) {
        nlohmann::json params = nlohmann::json::object();
        for (const auto& [key, value] : *GameManager::levelParameters) params[key] = value;
        out["levelParameters"] = std::move(params);
    } else {
        out["levelParameters"] = nullptr;
    }
    nlohmann::json records = nlohmann::json::object();
    for (const auto& [key, value] : engine::PrefStore::current().all()) records[key] = value;
    out["records"] = std::move(records);
    nlohmann::json objects = nlohmann::json::array();
    // Without an active scene the dump is still complete: "scene" is null and "objects" is an
    // empty array.
    if (scene)
        for (engine::GameObject* root : scene->roots())
            if (!root->destroyed()) objects.push_back(object(*root));
    out["objects"] = std::move(objects);
    return out;
}

void SceneDump::write(const nlohmann::json& dump, const std::string& target) {
    const auto error = [&](const std::string& why) { return std::runtime_error("--dump: cannot write " + target + ": " + why); };
    // On standard output the dump is one line, so that it can follow an event log there.
    const bool toStdout = target == "-";
    // An indent of -1 puts all on one line, and line breaks inside strings are escaped, so the
    // final newline is the only one. The replace handler swaps invalid UTF-8 for a replacement
    // character; the default one would throw.
    const std::string text = dump.dump(toStdout ? -1 : 2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string why;
    std::FILE* f = toStdout ? stdout : engine::OutputFile::open(target, &why);
    if (!f) throw std::runtime_error("--dump: " + why);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered output may fail only when flushed or closed, so this result counts as much as that
    // of fwrite. It is computed before either is tested, so the file is closed after a short write
    // too. Standard output is only flushed, as the process goes on using it.
    const bool closed = toStdout ? std::fflush(f) == 0 : std::fclose(f) == 0;
    if (!written || !closed) throw error("the write failed");
}

}  // namespace huedrop::app
