#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Input;
class MeshRenderer;
class Rigidbody;
class Scene;
struct Material;
}  // namespace engine

namespace huedrop::app {

/// The built-in player. It looks at the play field as a player does (the
/// blocks under the column anchors of "Columns", their materials, whether they
/// have landed) and taps a column's strip until its falling block has the
/// colour it wants: one that completes three where it can, else one that
/// matches the block below. It taps from the first frame a block falls.
class Bot {
public:
    /// Colour index of a stone, as the bot reads materials.
    static constexpr int stone = 99;

    /// One column as seen on screen.
    struct ColumnView {
        std::vector<int> landed;     // colours of the landed blocks, bottom to top
        std::optional<int> falling;  // colour of the falling block, if one falls
        float fallingHeight = 0;     // its world height, to tap the lowest first
    };

    /// The colour a block should land with on top of `landed`, or none when any will do.
    static std::optional<int> targetColor(const std::vector<int>& landed, int amountOfColors);
    /// The same for a stack whose top block has colour `top`.
    static std::optional<int> targetColorOnTop(int top, int amountOfColors);
    /// Taps that turn `current` into `target` (colours cycle 0, 1, ..., amountOfColors - 1, 0).
    static int tapsNeeded(int current, int target, int amountOfColors);
    /// The colour index of a block material name ("blueBlock", ...), stone, or -1 when unknown.
    static int colorOfMaterial(const std::string& name);
    /// The first `columns` column anchors of a "Columns" object, read as a player sees them.
    std::vector<ColumnView> look(const engine::GameObject& columnsObject, int columns);
    /// The pixel the bot taps for a column: the middle of its strip, halfway down the screen.
    static glm::vec2 tapPoint(int column, int columns, int screenWidth, int screenHeight);

    /// Feeds this frame's input: releases the previous tap, then taps at most
    /// one column. Does nothing outside a level in play or while time stands still.
    void feed(engine::Input& input);
    long long taps() const { return taps_; }

private:
    // What a block is made of, looked up once per block: the bot looks at every block every frame.
    // Kept by place in its column, so that finding it again is a comparison, not a search.
    struct BlockParts {
        engine::Handle<engine::GameObject> object;
        const engine::Rigidbody* body = nullptr;
        const engine::MeshRenderer* renderer = nullptr;
        const engine::Material* material = nullptr;  // the material the colour was read from
        int color = -1;
    };
    // What a frame's choice needs of a column: the top landed block and the lowest falling one.
    struct Glance {
        std::optional<int> top;
        float topHeight = 0;
        std::optional<int> falling;
        float fallingHeight = 0;
    };
    /// The kept parts of a column's places, room made for `places` of them.
    std::vector<BlockParts>& columnParts(int column, std::size_t places);
    /// Reads what the block in a place is made of, when another block took the place.
    static void readParts(BlockParts& kept, const engine::GameObject& block);
    int colorOf(const engine::Material* material);
    engine::GameObject* columnsObject(engine::Scene& scene);
    /// Calls seen(colour, height, landed) for every block of the column's anchor a player sees.
    template <typename Seen>
    void eachSeenBlock(const engine::GameObject& anchor, int column, Seen&& seen);
    /// The level's column and colour counts, read once per parameter set.
    bool fieldSize(int& columns, int& colors);

    std::vector<std::vector<BlockParts>> parts_;  // [column][place among the anchor's children]
    std::vector<std::pair<const engine::Material*, int>> materials_;
    std::vector<Glance> glances_;
    // The parameter texts the counts were read from: a new play brings a new set.
    std::string columnsText_, colorsText_;
    int columnCount_ = 0, colorCount_ = 0;

    bool pressed_ = false;
    glm::vec2 pressedAt_{0.0f};
    long long taps_ = 0;
    engine::Scene* scene_ = nullptr;
    engine::Handle<engine::GameObject> columns_;
};

}  // namespace huedrop::app
