#include "engine/render/UiPass.h"

#include "engine/render/DrawList.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {
// These are factors multiplied into the Look, so they compound when one affected button lies
// inside another.
constexpr float pressedScale = 0.93f;
constexpr float pressedShade = 0.82f;
constexpr float offFade = 0.45f;

// The length check comes first because size() - n is unsigned and would wrap for a name shorter
// than the suffix.
bool endsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Shade darkens the colour channels and alpha scales only opacity; the colours are not
// premultiplied here.
Color shaded(Color c, float shade, float alpha) { return {c.r * shade, c.g * shade, c.b * shade, c.a * alpha}; }
}  // namespace

// Holds references only, so all three must outlive the pass.
UiPass::UiPass(QuadBatch& quads, TextureCache& textures, TextRenderer& text)
    : quads_(quads), textures_(textures), text_(text) {}

void UiPass::draw(const Canvas& canvas, int width, int height) {
    width_ = width;
    height_ = height;
    quads_.begin(glm::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f));
    const auto* events = canvas.gameObject().scene().findComponent<EventSystem>();
    focused_ = events && events->focusVisible() ? events->currentSelectedGameObject.get() : nullptr;
    Look look;
    look.clip = {0.0f, 0.0f, float(width), float(height)};
    if (scissor_ || clip_ != look.clip) {
        quads_.flush();
        scissorTo(nullptr);
        scissor_ = false;
    }
    clip_ = look.clip;
    visit(canvas.gameObject(), look, true);
    // What is batched may go on into the next canvas, which draws with the same
    // state: only a clip has to end here.
    setClip(look.clip);
}

bool UiPass::hidesAllBehind(const Canvas& canvas, int width, int height) {
    // The first thing drawn, found as visit() finds it; anything that could fade,
    // shrink, clip or skip a branch (a button, a translucent group, a carousel,
    // an inactive child) ends the search with no.
    const GameObject* object = &canvas.gameObject();
    for (bool root = true;; root = false) {
        if (!object->activeSelf() || object->destroyed() || effectiveAlpha(*object) < 1.0f) return false;
        if ((!root && object->getComponent<Canvas>()) || object->getComponent<Button>() || object->getComponent<ScrollSnap>())
            return false;
        if (const auto* image = object->getComponent<Image>()) {
            const Rect rect = RectTransform::rectOf(*object);
            const bool all = rect.x <= 0.0f && rect.y <= 0.0f && rect.x + rect.width >= float(width) &&
                             rect.y + rect.height >= float(height);
            // Drawn as opaque bands, or as plain white tinted opaquely.
            const bool opaque = !image->sprite || textures_.verticalGradient(image->sprite);
            return all && image->color.a >= 1.0f && opaque;
        }
        if (object->getComponent<Text>() || object->childCount() == 0) return false;
        object = &object->child(0);
    }
}

void UiPass::clearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    quads_.flush();
    // A clear is for the whole target (within the part being drawn), whatever the clip.
    if (DrawList* list = quads_.list()) list->addClear(pendingClear_);
}

void UiPass::setTarget(int width, int height) {
    width_ = width;
    height_ = height;
    scissor_ = false;
    clip_ = {};
    scissorTo(nullptr);
}

void UiPass::scissorTo(const Rect* clip) {
    if (DrawList* list = quads_.list()) list->addClip(clip);
}

// With the scissor on, even a rectangle larger than the target paints only part of it, and the
// clear would still be needed.
bool UiPass::covers(const Rect& rect) const {
    return !scissor_ && rect.x <= 0.0f && rect.y <= 0.0f && rect.x + rect.width >= float(width_) &&
           rect.y + rect.height >= float(height_);
}

void UiPass::setClip(const Rect& clip) {
    if (clip == clip_) return;
    quads_.flush();
    clip_ = clip;
    const bool whole = clip.x <= 0 && clip.y <= 0 && clip.width >= float(width_) && clip.height >= float(height_);
    scissor_ = !whole;
    scissorTo(whole ? nullptr : &clip);
}

void UiPass::visit(const GameObject& object, Look look, bool isRoot) {
    if (!object.activeSelf() || object.destroyed()) return;
    // Another canvas inside this one is drawn on its own, in its sorting order.
    if (!isRoot && object.getComponent<Canvas>()) return;
    // This tests the opacity before the object's own button state; drawAlpha below is worked out
    // again because an off button lowers look.fade.
    const float alpha = effectiveAlpha(object) * look.fade;
    if (alpha <= 0.001f) return;  // the whole branch is invisible

    const Rect layout = RectTransform::rectOf(object);
    const glm::vec2 topLeft = look.map({layout.x, layout.y});
    Rect rect{topLeft.x, topLeft.y, layout.width * look.scale, layout.height * look.scale};

    if (const auto* button = object.getComponent<Button>()) {
        if (!button->interactable) {
            look.fade *= offFade;
        } else if (button->pressed) {
            // Shrink the branch about the button's centre.
            const glm::vec2 c = rect.center();
            // Scales every mapped point about c, which itself stays put: with c at 100, a point at
            // 200 goes to 200 * 0.93 + 100 * 0.07 = 193. The rectangle was mapped with the old
            // Look, so it is shrunk separately to match.
            look.offset = look.offset * pressedScale + c * (1.0f - pressedScale);
            look.scale *= pressedScale;
            look.shade *= pressedShade;
            rect = {c.x - rect.width * pressedScale * 0.5f, c.y - rect.height * pressedScale * 0.5f, rect.width * pressedScale,
                    rect.height * pressedScale};
        }
    }
    const float drawAlpha = effectiveAlpha(object) * look.fade;
    // Only the object's own drawing is skipped when it lies outside the clip; its children are
    // still visited, as they may lie elsewhere.
    const bool visible = rect.intersect(look.clip).width > 0.0f && rect.intersect(look.clip).height > 0.0f;
    if (visible) {
        setClip(look.clip);
        if (const auto* image = object.getComponent<Image>()) drawImage(*image, rect, drawAlpha, look, Canvas::scaleFor(object));
        if (const auto* text = object.getComponent<Text>()) drawText(*text, rect, drawAlpha, look, Canvas::textScaleFor(object));
    }
    // Narrowed after the object's own image and text are drawn, so the viewport clips the children
    // but not the carousel's own picture.
    if (const auto* carousel = object.getComponent<ScrollSnap>()) {
        const Rect viewport = carousel->viewportRect();
        const glm::vec2 v = look.map({viewport.x, viewport.y});
        look.clip = look.clip.intersect({v.x, v.y, viewport.width * look.scale, viewport.height * look.scale});
    }
    for (int i = 0; i < object.childCount(); ++i) visit(object.child(i), look, false);
    // Drawn after the children so that they cannot cover it. The clip is set again because a child
    // may have left a narrower one.
    if (&object == focused_ && visible) {
        setClip(look.clip);
        drawFocusRing(rect, Canvas::scaleFor(object));
    }
}

void UiPass::drawFocusRing(const Rect& rect, float canvasScale) {
    // A light ring on a dark one reads on every background, light or dark.
    const float width = std::max(2.0f, std::round(4.0f * canvasScale));
    const TextureRegion white = textures_.white();
    auto bar = [&](glm::vec2 at, glm::vec2 size, Color color) {
        quads_.addRect(white.texture, at, size, white.uvMin, white.uvMax, color);
    };
    // The side bars run between the top and bottom ones, so no corner of the translucent ring is
    // blended twice.
    auto ring = [&](float outset, float thickness, Color color) {
        const float x = rect.x - outset, y = rect.y - outset, w = rect.width + 2 * outset, h = rect.height + 2 * outset;
        bar({x, y}, {w, thickness}, color);
        bar({x, y + h - thickness}, {w, thickness}, color);
        bar({x, y + thickness}, {thickness, h - 2 * thickness}, color);
        bar({x + w - thickness, y + thickness}, {thickness, h - 2 * thickness}, color);
    };
    clearIfPending();
    // With a width of 4, the dark ring spans 0 to 8 pixels outside the rectangle and the light one
    // 2 to 6, leaving 2 dark pixels on either side of it.
    ring(2.0f * width, 2.0f * width, Color{0.04f, 0.04f, 0.14f, 0.9f});
    ring(1.5f * width, width, Color{1.0f, 0.86f, 0.25f, 1.0f});
}

void UiPass::drawImage(const Image& image, const Rect& rect, float alpha, const Look& look, float canvasScale) {
    const Color tint = shaded(image.color, look.shade, alpha);
    if (tint.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const glm::vec2 p{rect.x, rect.y}, s{rect.width, rect.height};
    if (tint.a >= 1.0f) {
        if (const std::vector<Color>* rows = textures_.verticalGradient(image.sprite)) {
            // A full-screen gradient drawn as shaded bands costs far less than a texture;
            // one colour is one band (a fade's 64 rows would be 1,536 quads otherwise).
            const int bands = textures_.plainColour(image.sprite) ? 1 : 24;
            auto rowColor = [&](int band) {
                const std::size_t row = std::min(rows->size() - 1, std::size_t(band) * (rows->size() - 1) / bands);
                const Color c = (*rows)[row];
                return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f};
            };
            if (covers(rect)) clearPending_ = false;  // every pixel is about to be painted opaquely
            clearIfPending();
            for (int band = 0; band < bands; ++band)
                quads_.addOpaqueGradient({p.x, p.y + s.y * float(band) / bands}, {s.x, s.y / bands}, rowColor(band),
                                         rowColor(band + 1));
            return;
        }
    }
    clearIfPending();
    // A large see-through rectangle of one colour needs no texture (a fade's rows,
    // a dimmed screen); a small one stays in the batch, as a plate's middle does.
    constexpr float plainShare = 0.01f;
    const bool largeRect = s.x * s.y >= plainShare * float(width_) * float(height_);
    if (const std::optional<Color> plain = largeRect ? textures_.plainColour(image.sprite) : std::nullopt) {
        quads_.addPlain(p, s, {tint.r * plain->r, tint.g * plain->g, tint.b * plain->b, tint.a});
        return;
    }
    if (!image.sprite || !endsWith(image.sprite->name, ".9")) {
        const TextureRegion region = textures_.regionFor(image.sprite);
        if (image.sprite) drawCovered(image, region, p, s, tint);
        else quads_.addRect(region.texture, p, s, region.uvMin, region.uvMax, tint);
        return;
    }
    // Corners a third of the sprite, one sprite pixel per reference pixel, at most half the rectangle.
    const float spriteCorner = float(std::min(image.sprite->width, image.sprite->height)) / 3.0f;
    const float corner = std::min({spriteCorner * canvasScale * look.scale, s.x * 0.5f, s.y * 0.5f});
    const TextureRegion region = textures_.regionFor(image.sprite);
    const float cu = spriteCorner / float(image.sprite->width), cv = spriteCorner / float(image.sprite->height);
    const float xs[4] = {p.x, p.x + corner, p.x + s.x - corner, p.x + s.x};
    const float ys[4] = {p.y, p.y + corner, p.y + s.y - corner, p.y + s.y};
    const float us[4] = {0.0f, cu, 1.0f - cu, 1.0f};
    const float vs[4] = {0.0f, cv, 1.0f - cv, 1.0f};
    // A large middle of one colour, drawn no smaller than its texels (sampled from
    // the first level, where it reads no other colour), is filled without a
    // texture: a panel's middle is most of it. A small one stays in the batch
    // (the draw calls of its own would cost more than its fill saves).
    const glm::vec2 middleTexels{float(image.sprite->width) - 2.0f * spriteCorner, float(image.sprite->height) - 2.0f * spriteCorner};
    const glm::vec2 middleSize{xs[2] - xs[1], ys[2] - ys[1]};
    constexpr float largeShare = 0.05f;
    const bool large = middleSize.x * middleSize.y >= largeShare * float(width_) * float(height_);
    static_assert(largeShare > plainShare, "a plate's middle needs more area than a plain rectangle: it splits the plate's batch");
    const std::optional<Color> middle = large ? textures_.plainMiddle(image.sprite) : std::nullopt;
    const bool plainMiddle = middle && middleSize.x >= 0.75f * middleTexels.x && middleSize.y >= 0.75f * middleTexels.y;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const glm::vec2 at{xs[col], ys[row]}, size{xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (row == 1 && col == 1 && plainMiddle) {
                const Color c{tint.r * middle->r, tint.g * middle->g, tint.b * middle->b, tint.a};
                if (c.a >= 1.0f) quads_.addOpaqueGradient(at, size, c, c);
                else quads_.addPlain(at, size, c);
                continue;
            }
            quads_.addRect(region.texture, at, size, region.at({us[col], vs[row]}), region.at({us[col + 1], vs[row + 1]}), tint);
        }
}

void UiPass::drawCovered(const Image& image, const TextureRegion& region, glm::vec2 p, glm::vec2 s, Color tint) {
    const Sprite& sprite = *image.sprite;
    const TileCoverage* parts = textures_.coverageOf(image.sprite);
    // Drawn at three quarters of its size or more, the picture is sampled from its
    // first level, where a clear tile and its rim change no pixel: only the
    // tiles that show are filled. (A screen-wide decoration is half clear.)
    if (!parts || s.x < 0.75f * float(sprite.width) || s.y < 0.75f * float(sprite.height)) {
        quads_.addRect(region.texture, p, s, region.uvMin, region.uvMax, tint);
        return;
    }
    const glm::vec2 texels{float(sprite.width), float(sprite.height)};
    for (const TileCoverage::Rect& r : parts->rects()) {
        // Corners as fractions of the picture: two rectangles that meet share their edge to the bit.
        const glm::vec2 a = glm::vec2(float(r.x0), float(r.y0)) / texels, b = glm::vec2(float(r.x1), float(r.y1)) / texels;
        const glm::vec2 lo = p + a * s, hi = p + b * s;
        quads_.add(region.texture, {glm::vec3(lo, 0), glm::vec3(hi.x, lo.y, 0), glm::vec3(hi, 0), glm::vec3(lo.x, hi.y, 0)},
                   region.at(a), region.at(b), tint);
    }
}

void UiPass::drawText(const Text& text, const Rect& rect, float alpha, const Look& look, float textScale) {
    if (text.color.a * alpha <= 0.0f || text.text.empty()) return;
    const int pixelSize = TextLayout::pixelSize(text, textScale * look.scale);
    const TextTexture* rendered = text_.render(text.runs(), pixelSize);
    if (!rendered) return;
    const Rect placed = TextLayout::place(text, rect, {float(rendered->width), float(rendered->height)});
    const float w = placed.width, h = placed.height;
    const glm::vec2 at{placed.x, placed.y};
    clearIfPending();
    const Color color = shaded(text.color, look.shade, alpha);
    const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    if (luminance > 0.6f) {
        // A soft drop shadow keeps light text readable on bright backgrounds.
        const float drop = std::max(1.0f, std::round(pixelSize * 0.06f));
        quads_.addRect(rendered->region.texture, at + glm::vec2(0.0f, drop), {w, h}, rendered->region.uvMin,
                       rendered->region.uvMax, Color{0.1f, 0.08f, 0.2f, 0.28f * color.a});
    }
    quads_.addRect(rendered->region.texture, at, {w, h}, rendered->region.uvMin, rendered->region.uvMax, color);
    if (text.leadingIcon) {
        // In its own colours, faded and shaded as the text is.
        const Rect icon = TextLayout::placeIcon(text, rect, {float(rendered->width), float(rendered->height)});
        const TextureRegion region = textures_.regionFor(text.leadingIcon);
        quads_.addRect(region.texture, {icon.x, icon.y}, {icon.width, icon.height}, region.uvMin, region.uvMax,
                       shaded(Color::white(), look.shade, alpha));
    }
}

}  // namespace engine
