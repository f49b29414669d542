#pragma once

#include "engine/core/Color.h"
#include "engine/core/Sprite.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

/// Paints a picture by code: anti-aliased shapes laid over one another (source
/// over), in pixel coordinates with (0,0) at the top left. Used once at start-up
/// to make the game's icons, backgrounds and decorations.
class Raster {
public:
    Raster(int width, int height);
    Raster(const Raster& other);
    Raster& operator=(const Raster& other);
    Raster(Raster&& other) noexcept = default;
    Raster& operator=(Raster&& other) noexcept = default;
    ~Raster();

    /// While one is alive on a thread, the pixel memory of the rasters that thread
    /// lets go is kept for its next ones, instead of going back to the system and
    /// coming again page by page (a picture is megabytes of floats, and each fresh
    /// page is a fault that queues on the process's memory map lock, which the
    /// main thread's own faults wait on). Let go when the last one ends.
    class Reuse {
    public:
        Reuse();
        ~Reuse();
        Reuse(const Reuse&) = delete;
        Reuse& operator=(const Reuse&) = delete;
    };

    int width() const { return width_; }
    int height() const { return height_; }

    /// A gradient from top to bottom through evenly spaced colours (at least one).
    void verticalGradient(const std::vector<Color>& stops);
    void circle(glm::vec2 centre, float radius, Color color);
    /// A circle outline of the given stroke width, centred on the radius.
    void ring(glm::vec2 centre, float radius, float stroke, Color color);
    /// A disc with another disc cut out of it (a crescent).
    void crescent(glm::vec2 centre, float radius, glm::vec2 cutCentre, float cutRadius, Color color);
    void roundedRect(glm::vec2 topLeft, glm::vec2 size, float radius, Color color);
    /// A filled polygon (non-zero winding), any number of points.
    void polygon(const std::vector<glm::vec2>& points, Color color);
    /// A stroke with round ends.
    void line(glm::vec2 from, glm::vec2 to, float width, Color color);
    /// A star with `points` tips, the first pointing up when rotation is 0 (radians).
    void star(glm::vec2 centre, float outer, float inner, int points, Color color, float rotation = 0.0f);
    /// Turns every painted pixel into `color`, keeping its coverage (a silhouette, e.g. for a shadow).
    void tintAll(Color color);
    /// Lays another raster of the same size over this one, moved by offset pixels.
    void overlay(const Raster& other, glm::ivec2 offset = {0, 0});

    /// The colour at a pixel (straight alpha), for tests.
    Color at(int x, int y) const;
    /// The picture as a sprite (straight alpha RGBA8).
    SpriteRef toSprite(std::string name) const;

    /// Points of a regular star outline, for polygon().
    static std::vector<glm::vec2> starPoints(glm::vec2 centre, float outer, float inner, int points, float rotation);

private:
    // Paints coverage(x, y) of one colour over the pixels of a box, coverage 0..1.
    template <class Coverage>
    void paint(glm::vec2 lo, glm::vec2 hi, Color color, Coverage coverage);
    void blend(int x, int y, Color color, float coverage);

    int width_, height_;
    std::vector<glm::vec4> pixels_;  // premultiplied
};

}  // namespace engine
