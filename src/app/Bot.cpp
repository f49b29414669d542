#include "app/Bot.h"

#include "engine/core/Parse.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "shell/GameManager.h"

#include <algorithm>

namespace huedrop::app {

std::optional<int> Bot::targetColor(const std::vector<int>& landed, int amountOfColors) {
    if (landed.empty()) return std::nullopt;
    return targetColorOnTop(landed.back(), amountOfColors);
}

std::optional<int> Bot::targetColorOnTop(int top, int amountOfColors) {
    // A stone on top cannot be matched by a block; any colour starts a new run.
    if (top < 0 || top >= amountOfColors) return std::nullopt;
    // Two alike on top: the same colour breaks them. One alike: it makes a pair.
    return top;
}

int Bot::tapsNeeded(int current, int target, int amountOfColors) {
    if (amountOfColors <= 0 || current < 0 || current >= amountOfColors || target < 0 || target >= amountOfColors) return 0;
    return ((target - current) % amountOfColors + amountOfColors) % amountOfColors;
}

int Bot::colorOfMaterial(const std::string& name) {
    if (name == "blueBlock") return 0;
    if (name == "redBlock") return 1;
    if (name == "yellowBlock") return 2;
    if (name == "stoneBlock") return stone;
    return -1;
}

std::vector<Bot::BlockParts>& Bot::columnParts(int column, std::size_t places) {
    if (parts_.size() <= std::size_t(column)) parts_.resize(std::size_t(column) + 1);
    std::vector<BlockParts>& kept = parts_[std::size_t(column)];
    if (kept.size() < places) kept.resize(places);
    return kept;
}

void Bot::readParts(BlockParts& kept, const engine::GameObject& block) {
    kept = {};
    kept.object = const_cast<engine::GameObject&>(block).handle();
    kept.body = block.getComponent<engine::Rigidbody>();
    kept.renderer = block.getComponent<engine::MeshRenderer>();
}

int Bot::colorOf(const engine::Material* material) {
    for (const auto& [m, color] : materials_)
        if (m == material) return color;
    const int color = colorOfMaterial(material->name);
    if (materials_.size() < 16) materials_.emplace_back(material, color);
    return color;
}

template <typename Seen>
void Bot::eachSeenBlock(const engine::GameObject& anchor, int column, Seen&& seen) {
    const std::vector<engine::GameObject*>& children = anchor.children();
    std::vector<BlockParts>& kept = columnParts(column, children.size());
    for (std::size_t place = 0; place < children.size(); ++place) {
        const engine::GameObject& block = *children[place];
        // A broken block is hidden before it goes: the player no longer sees it.
        if (block.destroyed() || !block.activeInHierarchy()) continue;
        BlockParts& p = kept[place];
        // Another block in this place, or a new one made where a destroyed one was (it has a new lifeline).
        if (p.object.get() != &block) readParts(p, block);
        if (!p.body || !p.renderer || !p.renderer->enabled || !p.renderer->material) continue;
        // A tap gives the block another material: its colour is read again then.
        if (const engine::Material* material = p.renderer->material.get(); material != p.material) {
            p.material = material;
            p.color = colorOf(material);
        }
        const int color = p.color;
        if (color < 0) continue;
        // Heights within the anchor: the anchors stand level with one another.
        seen(color, block.localPosition().y, p.body->isKinematic());
    }
}

std::vector<Bot::ColumnView> Bot::look(const engine::GameObject& columnsObject, int columns) {
    std::vector<ColumnView> views;
    const int anchors = std::min(columns, columnsObject.childCount());
    std::vector<std::pair<float, int>> landed;
    for (int c = 0; c < anchors; ++c) {
        ColumnView view;
        landed.clear();
        eachSeenBlock(columnsObject.child(c), c, [&](int color, float y, bool isLanded) {
            if (isLanded) {
                landed.emplace_back(y, color);
            } else if (!view.falling || y < view.fallingHeight) {
                view.falling = color;
                view.fallingHeight = y;
            }
        });
        // Stable, so blocks level with one another keep the order they have in the column.
        std::stable_sort(landed.begin(), landed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [y, color] : landed) view.landed.push_back(color);
        views.push_back(std::move(view));
    }
    return views;
}

glm::vec2 Bot::tapPoint(int column, int columns, int screenWidth, int screenHeight) {
    return {(float(column) + 0.5f) * float(screenWidth) / float(columns), float(screenHeight) / 2};
}

engine::GameObject* Bot::columnsObject(engine::Scene& scene) {
    if (&scene != scene_ || !columns_) {
        scene_ = &scene;
        engine::GameObject* found = scene.find("Columns");
        columns_ = found ? found->handle() : engine::Handle<engine::GameObject>();
    }
    return columns_.get();
}

bool Bot::fieldSize(int& columns, int& colors) {
    const auto& params = GameManager::levelParameters;
    if (!params) return false;
    const auto columnsAt = params->find("columns");
    const auto colorsAt = params->find("colors");
    if (columnsAt == params->end() || colorsAt == params->end()) return false;
    if (columnsAt->second != columnsText_ || colorsAt->second != colorsText_) {
        columnCount_ = colorCount_ = 0;
        try {
            const int readColumns = engine::parseInt(columnsAt->second);
            const int readColors = engine::parseInt(colorsAt->second);
            columnCount_ = readColumns;
            colorCount_ = readColors;
        } catch (const std::exception&) {
        }
        columnsText_ = columnsAt->second;
        colorsText_ = colorsAt->second;
    }
    columns = columnCount_;
    colors = colorCount_;
    return columns > 0 && colors > 0;
}

void Bot::feed(engine::Input& input) {
    if (pressed_) {
        input.release(pressedAt_);
        pressed_ = false;
    }
    engine::Scene* scene = engine::SceneManager::current().activeScene();
    if (!scene || scene->name() != "Game" || engine::Time::timeScale() == 0) return;
    int columns = 0, colors = 0;
    if (!fieldSize(columns, colors)) return;
    engine::GameObject* field = columnsObject(*scene);
    if (!field) return;

    // Only the top of each stack and the lowest falling block count: this runs
    // every frame, so nothing is gathered that the choice does not read.
    const int anchors = std::min(columns, field->childCount());
    glances_.assign(std::size_t(std::max(anchors, 0)), Glance{});
    for (int c = 0; c < anchors; ++c) {
        Glance& g = glances_[std::size_t(c)];
        eachSeenBlock(field->child(c), c, [&g](int color, float y, bool isLanded) {
            if (isLanded) {
                // The last of those level with the highest, as look() orders them.
                if (!g.top || y >= g.topHeight) {
                    g.top = color;
                    g.topHeight = y;
                }
            } else if (!g.falling || y < g.fallingHeight) {
                g.falling = color;
                g.fallingHeight = y;
            }
        });
    }
    int best = -1;
    float bestHeight = 0;
    for (int c = 0; c < anchors; ++c) {
        const Glance& g = glances_[std::size_t(c)];
        if (!g.falling || *g.falling == stone) continue;
        const std::optional<int> target = g.top ? targetColorOnTop(*g.top, colors) : std::nullopt;
        if (!target || tapsNeeded(*g.falling, *target, colors) == 0) continue;
        // The block nearest the stack lands first: it gets the tap.
        if (best < 0 || g.fallingHeight < bestHeight) {
            best = c;
            bestHeight = g.fallingHeight;
        }
    }
    if (best < 0) return;
    pressedAt_ = tapPoint(best, columns, engine::Screen::width(), engine::Screen::height());
    input.press(pressedAt_);
    pressed_ = true;
    ++taps_;
}

}  // namespace huedrop::app
