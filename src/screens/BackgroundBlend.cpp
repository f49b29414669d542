#include "screens/BackgroundBlend.h"

#include <algorithm>
#include <cmath>

namespace huedrop {

namespace {
struct Lab {
    float L, a, b;
};

float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float toSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Lab toLab(engine::Color c) {
    const float r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s, 1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

engine::Color toColor(Lab p) {
    const float l = p.L + 0.3963377774f * p.a + 0.2158037573f * p.b;
    const float m = p.L - 0.1055613458f * p.a - 0.0638541728f * p.b;
    const float s = p.L - 0.0894841775f * p.a - 1.2914855480f * p.b;
    const float l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    return {toSrgb(4.0767416621f * l3 - 3.3077115913f * m3 + 0.2309699292f * s3),
            toSrgb(-1.2684380046f * l3 + 2.6097574011f * m3 - 0.3413193965f * s3),
            toSrgb(-0.0041960863f * l3 - 0.7034186147f * m3 + 1.7076147010f * s3), 1.0f};
}

// The picture's colour at a height (0 top, 1 bottom), times the image's tint.
engine::Color rowOf(const engine::Image& image, float y) {
    engine::Color c = engine::Color::white();
    if (image.sprite && image.sprite->width > 0 && image.sprite->height > 0) {
        const int row = std::clamp(int(y * float(image.sprite->height - 1) + 0.5f), 0, image.sprite->height - 1);
        const std::uint32_t p = image.sprite->pixels[std::size_t(row) * std::size_t(image.sprite->width)];
        c = engine::Color::rgb255(int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff));
    }
    return {c.r * image.color.r, c.g * image.color.g, c.b * image.color.b, 1.0f};
}
}  // namespace

engine::Color BackgroundBlend::mix(engine::Color a, engine::Color b, float t) { return mix(a, b, t, 0); }

int BackgroundBlend::hueTurn(engine::Color a, engine::Color b) {
    const Lab p = toLab(a), q = toLab(b);
    float dh = std::atan2(q.b, q.a) - std::atan2(p.b, p.a);
    constexpr float pi = 3.14159265f;
    if (dh > pi) dh -= 2 * pi;
    if (dh < -pi) dh += 2 * pi;
    return dh >= 0 ? 1 : -1;
}

engine::Color BackgroundBlend::mix(engine::Color a, engine::Color b, float t, int turn) {
    const Lab p = toLab(a), q = toLab(b);
    // Lightness, chroma and hue apart, the hue the short way round: a straight
    // line between hues far apart would pass close to grey.
    const float cp = std::hypot(p.a, p.b), cq = std::hypot(q.a, q.b);
    float hp = std::atan2(p.b, p.a), hq = std::atan2(q.b, q.a);
    constexpr float pi = 3.14159265f;
    // A colour with next to no hue takes the other's, so it does not swing through a third.
    if (cp < 0.02f) hp = hq;
    if (cq < 0.02f) hq = hp;
    float dh = hq - hp;
    if (dh > pi) dh -= 2 * pi;
    if (dh < -pi) dh += 2 * pi;
    if (turn > 0 && dh < 0) dh += 2 * pi;
    if (turn < 0 && dh > 0) dh -= 2 * pi;
    const float L = p.L + (q.L - p.L) * t, c = cp + (cq - cp) * t, h = hp + dh * t;
    return toColor({L, c * std::cos(h), c * std::sin(h)});
}

void BackgroundBlend::update() {
    if (!background || !previous || !bands) return;
    // The previous picture's opacity is where the fade stands: 1 as it begins, 0 at its end.
    const float fading = previous->color.a;
    // Whole over most of the fade: the straight mix underneath is grey in the
    // middle, and any of it showing through would grey this one too. Near the
    // ends the two agree anyway, and the menu's own pictures take over.
    const float weight = std::clamp(12.0f * fading * (1.0f - fading), 0.0f, 1.0f);
    const bool show = weight > 0.01f;
    if (bands->activeSelf() != show) bands->setActive(show);
    // Each layer here is a whole screen of blended pixels, which a phone's
    // software renderer feels: nothing hidden is drawn. Whole rows hide both
    // pictures; the previous picture, whole, hides the new one; and under
    // see-through rows the previous picture is folded into their colour.
    if (backgroundGroup) backgroundGroup->alpha = weight >= 1.0f || fading >= 1.0f ? 0.0f : 1.0f;
    if (previousGroup) previousGroup->alpha = show ? 0.0f : 1.0f;
    if (!show) return;
    const int n = bands->childCount();
    // Every row turns its hue the same way round, the middle row's short way:
    // rows going round opposite ways would part along a seam.
    const int turn = hueTurn(rowOf(*background, 0.5f), rowOf(*previous, 0.5f));
    for (int i = 0; i < n; ++i) {
        const float y = (float(i) + 0.5f) / float(n);
        const engine::Color old = rowOf(*previous, y);
        engine::Color c = mix(rowOf(*background, y), old, fading, turn);
        // The row over the previous picture, as one layer: the same blend, the picture taken at the row's middle.
        const float through = (1.0f - weight) * fading, alpha = weight + through;
        c = {(c.r * weight + old.r * through) / alpha, (c.g * weight + old.g * through) / alpha,
             (c.b * weight + old.b * through) / alpha, alpha};
        if (auto* image = bands->child(i).getComponent<engine::Image>()) image->color = c;
    }
}

}  // namespace huedrop
