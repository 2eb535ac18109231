/*
 * Paints textures pixel by pixel from JSON recipes and registers the built-in ones. addBuiltins
 * hands Resources a name, a size and a recipe per picture; makeTexture later turns such an entry
 * into an RGBA image, either by copying ready pixels or by having makePicture paint the recipe's
 * kind. Pictures are functions of u and v from 0 to 1 with v downwards, drawn as full colour
 * fields through fillAll, as antialiased masks through paintShape, or from pixel distances. A
 * RecipeError thrown while painting ends in makeTexture, which returns a checker and a message
 * instead. Grain is seeded from the texture's name, so no state passes from one picture to the
 * next.
 */
#include "platform/render/ProceduralAssets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <stdexcept>

#include "platform/core/Recipe.h"

namespace sc {

using namespace recipe;

namespace {

using nlohmann::json;
constexpr float kPi = std::numbers::pi_v<float>;

// ---- pictures ---------------------------------------------------------------------------------

Color mix(Color a, Color b, float t) {
    // t is not clamped, so a value outside 0..1 would overshoot both colours; callers whose sum
    // can leave that range clamp it first.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Scales the alpha instead of replacing it: a colour of alpha 0.5 at half coverage ends at 0.25.
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Source-over blend of `c` onto the pixel.
void blend(Image& img, int x, int y, Color c) {
    // A transparent source leaves the pixel exactly as it was.
    if (c.a <= 0) return;
    const Color d = img.pixel(x, y);
    // Alpha of the result. Colours are stored unmultiplied, so the weighted sum below is divided
    // by it: alpha 0.5 over an empty pixel keeps the source's full colour at alpha 0.5, with no
    // dark fringe.
    const float a = c.a + d.a * (1 - c.a);
    // Keeps the division below away from zero.
    if (a <= 0) return;
    img.setPixel(x, y, {(c.r * c.a + d.r * d.a * (1 - c.a)) / a, (c.g * c.a + d.g * d.a * (1 - c.a)) / a,
                        (c.b * c.a + d.b * d.a * (1 - c.a)) / a, a});
}

void fillAll(Image& img, const std::function<Color(float u, float v)>& f) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.setPixel(x, y, f((x + 0.5f) / img.width, (y + 0.5f) / img.height));
}

// Paints a shape given by an inside test on 0..1 coordinates (y down), 4 × 4 samples a pixel.
// The test runs for every sample, so it is taken as it is rather than through a std::function.
template <class Inside>
void paintShape(Image& img, Color c, const Inside& inside) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Counts the samples inside, placed at 1/8, 3/8, 5/8 and 7/8 of the pixel both ways.
            // Eight hits of 16 give half the colour's alpha.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside((x + (sx + 0.5f) / 4) / img.width, (y + (sy + 0.5f) / 4) / img.height);
            // Blended, not set, so a shape can be laid over a picture already there, as the car is
            // over the icon's tile.
            if (hits) blend(img, x, y, withAlpha(c, hits / 16.0f));
        }
}

// Even-odd test: counts the edges crossed by a ray going right from the point, an odd count
// meaning inside. The winding of the corners does not matter.
bool inPolygon(float u, float v, const Vec2* poly, size_t n) {
    bool in = false;
    // j trails i by one and starts at the last corner, which closes the outline. The strict
    // comparison on both ends counts a corner shared by two edges once and skips level edges, so
    // the division below has no zero divisor.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        if ((poly[i].y > v) != (poly[j].y > v) &&
            u < (poly[j].x - poly[i].x) * (v - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}
// For outlines built beforehand, such as the arrow and the star.
bool inPolygon(float u, float v, const std::vector<Vec2>& poly) { return inPolygon(u, v, poly.data(), poly.size()); }
// The corners written in place: a picture tests millions of samples, none of which may allocate.
bool inPolygon(float u, float v, std::initializer_list<Vec2> poly) { return inPolygon(u, v, poly.begin(), poly.size()); }

// Tileable value noise, 0..1.
float valueNoise(float u, float v, int cells, std::uint32_t seed) {
    // Pseudo-random height at a whole grid point, the same for the same point and seed.
    auto lattice = [&](int x, int y) {
        // Wraps the grid so that column `cells` is column 0 again, which makes the noise tile. The
        // second % is for negative input: with 8 cells, -1 % 8 is -1 in C++, and adding 8 gives 7.
        x = ((x % cells) + cells) % cells, y = ((y % cells) + cells) % cells;
        // Unsigned arithmetic, so the products may wrap without undefined behaviour.
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
        h = (h ^ (h >> 13)) * 1274126177u;
        // The low 16 bits over 65535 give 0 to 1, both ends included.
        return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
    };
    // The whole part picks the grid square, the rest is the place within it.
    const float fx = u * cells, fy = v * cells;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    // Smoothstep weights flatten the slope at the grid points, so the squares do not show as
    // creases.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // Blends along x on the upper and the lower side of the square, then between the two along y.
    const float a = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * sx;
    const float b = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Two octaves whose weights add up to 1, so the result stays in 0..1. Doubling the cells keeps the
// tiling, and the shifted seed keeps the finer layer from echoing the coarser one.
float noise2(float u, float v, int cells, std::uint32_t seed) {
    return valueNoise(u, v, cells, seed) * 0.65f + valueNoise(u, v, cells * 2, seed + 7) * 0.35f;
}

// Signed distance (in pixels) to a rounded rectangle filling the image.
float roundedRectDistance(float px, float py, float w, float h, float radius) {
    // fabs folds the four corners into one; q is the offset from the centre of that corner's
    // circle. Negative results are inside: at 64 × 64 with radius 16 the centre gives -16 - 16 =
    // -32, and the middle of the right edge gives 16 - 16 = 0.
    const float qx = std::fabs(px - w / 2) - (w / 2 - radius);
    const float qy = std::fabs(py - h / 2) - (h / 2 - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// An unknown direction leaves the arrow pointing right, so the caller checks the word first.
std::vector<Vec2> arrowShape(const std::string& dir) {
    // Pointing right; turned for the other directions.
    std::vector<Vec2> p = {{0.18f, 0.40f}, {0.52f, 0.40f}, {0.52f, 0.18f}, {0.86f, 0.5f},
                           {0.52f, 0.82f}, {0.52f, 0.60f}, {0.18f, 0.60f}};
    for (Vec2& q : p) {
        // Turned about the middle of the square. With y down, "up" sends the tip's offset (0.36,
        // 0) to (0, -0.36), which is the point (0.5, 0.14) near the top.
        const Vec2 c = q - Vec2(0.5f);
        if (dir == "left") q = Vec2(0.5f) + Vec2(-c.x, c.y);
        else if (dir == "up") q = Vec2(0.5f) + Vec2(c.y, -c.x);
        else if (dir == "down") q = Vec2(0.5f) + Vec2(c.y, c.x);
    }
    return p;
}

// Ten corners, 36 degrees apart, alternate between the points' radius and the notches'.
std::vector<Vec2> starShape() {
    std::vector<Vec2> p;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is straight up because y runs down.
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 ? 0.19f : 0.46f;
        // Centred at 0.53 because a star with a point on top reaches less far down than up: it
        // spans from 0.07 to about 0.90.
        p.push_back({0.5f + r * std::cos(a), 0.53f + r * std::sin(a)});
    }
    return p;
}

// ---- the HUD's pictures ---------------------------------------------------------------------

bool inBox(float u, float v, float x0, float y0, float x1, float y1) { return u >= x0 && u <= x1 && v >= y0 && v <= y1; }
// The rim counts as inside.
bool inDisc(float u, float v, float cx, float cy, float rad) { return std::hypot(u - cx, v - cy) <= rad; }
// rad is the outer radius and the thickness goes inwards: 0.30 with 0.06 covers distances 0.24 to
// 0.30.
bool inRing(float u, float v, float cx, float cy, float rad, float thick) {
    const float d = std::hypot(u - cx, v - cy);
    return d <= rad && d >= rad - thick;
}
// The corners may come in either turning direction, as inPolygon is even-odd.
bool inTriangle(float u, float v, Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 corners[3] = {a, b, c};
    return inPolygon(u, v, corners, 3);
}

// The position of a name becomes its Pad value in makePicture, and the name itself gives the
// built-in texture "icon" plus the name. A new shape therefore needs the same place in both lists
// and a case in padShape.
const std::vector<std::string>& padShapeNames() {
    static const std::vector<std::string> k = {"gas", "brake", "left", "right", "handbrake", "view", "pause", "raise",
                                               "lower", "car", "coin", "clock", "repair", "horn", "nitro", "play",
                                               "restart", "next", "menu", "heart", "sound", "lock"};
    return k;
}

// The pad shapes in the order of padShapeNames(): a picture looks its shape up once, not at
// every sample.
enum class Pad { Gas, Brake, Left, Right, Handbrake, View, Pause, Raise, Lower, Car, Coin, Clock, Repair, Horn, Nitro,
                 Play, Restart, Next, Menu, Heart, Sound, Lock };

// Each picture fills about the middle 70% of its square, y down.
bool padShape(Pad s, float u, float v) {
    // The grooves repeat every 0.1 of v and are 0.035 high, six of them between 0.2 and 0.8. The v
    // > 0.2f bound also shuts out the negative remainders fmod gives above them.
    if (s == Pad::Gas) { // a tall pedal with grip lines
        const bool pedal = inBox(u, v, 0.32f, 0.14f, 0.68f, 0.86f) && !(std::fmod((v - 0.2f) * 10, 1.0f) < 0.35f &&
                                                                     v > 0.2f && v < 0.8f && u > 0.38f && u < 0.62f);
        return pedal;
    }
    // The grooves run upright here, one every 1/9 of the width and about 0.039 wide, which puts
    // five between 0.24 and 0.76.
    if (s == Pad::Brake) { // a wide pedal with grip lines
        return inBox(u, v, 0.18f, 0.30f, 0.82f, 0.72f) &&
               !(std::fmod((u - 0.24f) * 9, 1.0f) < 0.35f && u > 0.24f && u < 0.76f && v > 0.36f && v < 0.66f);
    }
    if (s == Pad::Left) return inTriangle(u, v, {0.20f, 0.5f}, {0.72f, 0.18f}, {0.72f, 0.82f});
    if (s == Pad::Right) return inTriangle(u, v, {0.80f, 0.5f}, {0.28f, 0.18f}, {0.28f, 0.82f});
    if (s == Pad::Handbrake) { // a circled P with brackets
        const bool ring = inRing(u, v, 0.5f, 0.5f, 0.30f, 0.06f);
        const bool stem = inBox(u, v, 0.40f, 0.32f, 0.48f, 0.68f);
        // Only the part of the ring right of 0.46 is kept; the two bars below join it to the stem
        // to close the P.
        const bool bowl = inRing(u, v, 0.50f, 0.43f, 0.11f, 0.07f) && u > 0.46f;
        const bool bars = inBox(u, v, 0.44f, 0.32f, 0.51f, 0.39f) || inBox(u, v, 0.44f, 0.47f, 0.51f, 0.54f);
        // A wider ring cut down to its far left and far right arcs.
        const bool brackets = (inRing(u, v, 0.5f, 0.5f, 0.44f, 0.05f) && std::fabs(u - 0.5f) > 0.30f);
        return ring || stem || bowl || bars || brackets;
    }
    if (s == Pad::View) { // a camera
        // The lens is a ring left out of the body, so the button shows through it.
        return (inBox(u, v, 0.16f, 0.34f, 0.66f, 0.72f) && !inRing(u, v, 0.41f, 0.53f, 0.12f, 0.05f)) ||
               inTriangle(u, v, {0.66f, 0.53f}, {0.86f, 0.36f}, {0.86f, 0.70f}) || inBox(u, v, 0.24f, 0.27f, 0.40f, 0.34f);
    }
    if (s == Pad::Pause) return inBox(u, v, 0.30f, 0.22f, 0.44f, 0.78f) || inBox(u, v, 0.56f, 0.22f, 0.70f, 0.78f);
    if (s == Pad::Raise || s == Pad::Lower) { // a car over legs, with an arrow
        // 1 points the arrow up, -1 down.
        const float w = s == Pad::Raise ? 1.0f : -1.0f;
        const bool body = inBox(u, v, 0.14f, 0.42f, 0.62f, 0.56f) || inBox(u, v, 0.24f, 0.32f, 0.52f, 0.43f);
        const bool legs = (inBox(u, v, 0.20f, 0.56f, 0.25f, 0.74f) || inBox(u, v, 0.51f, 0.56f, 0.56f, 0.74f));
        const bool wheels = inDisc(u, v, 0.225f, 0.78f, 0.06f) || inDisc(u, v, 0.535f, 0.78f, 0.06f);
        // With y down a smaller v is higher: for Raise the tip is at 0.18 above a base at 0.42,
        // for Lower at 0.82 below 0.58.
        const float tip = w > 0 ? 0.18f : 0.82f, base = w > 0 ? 0.42f : 0.58f;
        const bool arrow = inTriangle(u, v, {0.78f, tip}, {0.66f, base}, {0.90f, base}) ||
                           inBox(u, v, 0.75f, std::min(base, 0.5f + 0.3f * w), 0.81f, std::max(base, 0.5f + 0.3f * w));
        return body || legs || wheels || arrow;
    }
    if (s == Pad::Car) { // a car from the side
        // The arches are cut at radius 0.10 and the wheels added back at 0.075, leaving a gap of
        // 0.025 round them.
        const bool body = inBox(u, v, 0.12f, 0.46f, 0.88f, 0.66f) && !(inDisc(u, v, 0.30f, 0.68f, 0.10f) || inDisc(u, v, 0.70f, 0.68f, 0.10f));
        // The two inner outlines are the side windows, cut out of the roof.
        const bool roof = inPolygon(u, v, {{0.28f, 0.47f}, {0.36f, 0.30f}, {0.64f, 0.30f}, {0.74f, 0.47f}}) &&
                          !inPolygon(u, v, {{0.35f, 0.45f}, {0.40f, 0.35f}, {0.49f, 0.35f}, {0.49f, 0.45f}}) &&
                          !inPolygon(u, v, {{0.53f, 0.45f}, {0.53f, 0.35f}, {0.61f, 0.35f}, {0.67f, 0.45f}});
        return body || roof || inDisc(u, v, 0.30f, 0.68f, 0.075f) || inDisc(u, v, 0.70f, 0.68f, 0.075f);
    }
    if (s == Pad::Coin) { // a coin with a dollar bar
        // The inner ring and the bar are cut out of a full disc.
        return (inDisc(u, v, 0.5f, 0.5f, 0.34f) && !inRing(u, v, 0.5f, 0.5f, 0.26f, 0.04f) &&
                !(inBox(u, v, 0.46f, 0.28f, 0.54f, 0.72f)));
    }
    if (s == Pad::Clock) {
        // The rim, two hands that meet near the middle, and a button just above the rim.
        return inRing(u, v, 0.5f, 0.52f, 0.34f, 0.07f) || inBox(u, v, 0.47f, 0.30f, 0.53f, 0.55f) ||
               inBox(u, v, 0.47f, 0.49f, 0.68f, 0.55f) || inBox(u, v, 0.42f, 0.10f, 0.58f, 0.16f);
    }
    if (s == Pad::Repair) { // a spanner across the square
        // Coordinates turned by 45 degrees about the middle: a is the distance from the diagonal u
        // = v, b the way along it. The shaft is thus a plain box in a and b.
        const float a = (u - v) / std::sqrt(2.0f), b = (u + v - 1) / std::sqrt(2.0f);
        const bool shaft = std::fabs(a) < 0.06f && std::fabs(b) < 0.26f;
        const bool head = inDisc(u, v, 0.28f, 0.28f, 0.15f) && !inBox(u, v, 0.18f, 0.12f, 0.32f, 0.30f) &&
                          !(u < 0.30f && v < 0.30f && std::fabs(u - v) < 0.06f);
        const bool foot = inDisc(u, v, 0.74f, 0.74f, 0.11f) && !inDisc(u, v, 0.74f, 0.74f, 0.05f);
        return shaft || head || foot;
    }
    if (s == Pad::Horn) { // a horn with sound lines
        // The sound lines are the right-hand parts of two rings round the horn's mouth, cut off by
        // u.
        return inPolygon(u, v, {{0.16f, 0.42f}, {0.30f, 0.42f}, {0.52f, 0.24f}, {0.52f, 0.76f}, {0.30f, 0.58f}, {0.16f, 0.58f}}) ||
               (inRing(u, v, 0.52f, 0.5f, 0.18f, 0.05f) && u > 0.58f) || (inRing(u, v, 0.52f, 0.5f, 0.30f, 0.05f) && u > 0.66f);
    }
    if (s == Pad::Nitro) { // a flame
        // The smaller outline leaves a hollow core in the flame.
        return inPolygon(u, v, {{0.50f, 0.10f}, {0.66f, 0.36f}, {0.72f, 0.62f}, {0.62f, 0.84f}, {0.50f, 0.90f},
                                {0.38f, 0.84f}, {0.28f, 0.62f}, {0.36f, 0.44f}, {0.42f, 0.56f}}) &&
               !inPolygon(u, v, {{0.50f, 0.50f}, {0.58f, 0.68f}, {0.54f, 0.82f}, {0.46f, 0.82f}, {0.42f, 0.70f}});
    }
    if (s == Pad::Play) return inTriangle(u, v, {0.32f, 0.20f}, {0.32f, 0.80f}, {0.80f, 0.50f});
    if (s == Pad::Restart) { // a circular arrow
        // The upper right quarter of the ring is left open, and the arrowhead starts at the ring's
        // top and points into that gap.
        const bool arc = inRing(u, v, 0.5f, 0.52f, 0.30f, 0.08f) && !(u > 0.5f && v < 0.5f);
        return arc || inTriangle(u, v, {0.46f, 0.10f}, {0.46f, 0.36f}, {0.68f, 0.23f});
    }
    if (s == Pad::Next) return inTriangle(u, v, {0.18f, 0.22f}, {0.18f, 0.78f}, {0.52f, 0.50f}) ||
                            inTriangle(u, v, {0.46f, 0.22f}, {0.46f, 0.78f}, {0.80f, 0.50f});
    if (s == Pad::Menu) return inBox(u, v, 0.2f, 0.26f, 0.8f, 0.34f) || inBox(u, v, 0.2f, 0.46f, 0.8f, 0.54f) || inBox(u, v, 0.2f, 0.66f, 0.8f, 0.74f);
    // Two discs for the lobes over a triangle that narrows to the point at the bottom.
    if (s == Pad::Heart) return inDisc(u, v, 0.36f, 0.40f, 0.16f) || inDisc(u, v, 0.64f, 0.40f, 0.16f) ||
                             inTriangle(u, v, {0.21f, 0.46f}, {0.79f, 0.46f}, {0.5f, 0.82f});
    if (s == Pad::Sound) return inBox(u, v, 0.18f, 0.40f, 0.32f, 0.60f) || inTriangle(u, v, {0.28f, 0.5f}, {0.52f, 0.22f}, {0.52f, 0.78f}) ||
                             (inRing(u, v, 0.52f, 0.5f, 0.22f, 0.05f) && u > 0.60f) || (inRing(u, v, 0.52f, 0.5f, 0.34f, 0.05f) && u > 0.66f);
    // Only the upper half of the ring is kept, so the shackle ends where the body begins.
    if (s == Pad::Lock) return inBox(u, v, 0.26f, 0.46f, 0.74f, 0.82f) || (inRing(u, v, 0.5f, 0.46f, 0.18f, 0.06f) && v < 0.46f);
    // Reached by a Pad value without a case above, which would give an empty picture instead of an
    // error.
    return false;
}

// The kinds offered to kindOf and listed in messages. A kind needs its branch in makePicture as
// well, or it ends in the RecipeError there.
const std::vector<std::string>& textureKinds() {
    static const std::vector<std::string> k = {"solid", "checker", "gradient", "noise", "circle", "ring",
                                               "roundedRect", "arrow", "star", "road", "icon",
                                               "asphalt", "grass", "concrete", "brick", "windows", "kerb",
                                               "crossing", "bark", "leaves", "pad"};
    return k;
}

// Paints the whole of img, whose size is already set. A bad recipe is reported by throwing
// RecipeError, after which img is not to be used.
void makePicture(Image& img, const std::string& kind, const json& r, std::uint32_t seed) {
    const Color white{1, 1, 1, 1};
    const float w = float(img.width), h = float(img.height);
    if (kind == "solid") {
        const Color c = colorParam(r, "color", white);
        fillAll(img, [&](float, float) { return c; });
    } else if (kind == "checker") {
        const Color a = colorParam(r, "color", white), b = colorParam(r, "color2", {0.75f, 0.75f, 0.75f, 1});
        const int cells = static_cast<int>(numParam(r, "cells", 8, 1, 512));
        fillAll(img, [&](float u, float v) {
            // The square at the top left gets the first colour. An even count of cells keeps the
            // squares alternating across the seam when the picture repeats.
            return (static_cast<int>(u * cells) + static_cast<int>(v * cells)) % 2 ? b : a;
        });
    } else if (kind == "gradient") {
        const Color a = colorParam(r, "color", white), b = colorParam(r, "color2", {0, 0, 0, 1});
        const bool horizontal = boolParam(r, "horizontal", false);
        // The first colour is at the top, or at the left when horizontal.
        fillAll(img, [&](float u, float v) { return mix(a, b, horizontal ? u : v); });
    } else if (kind == "noise") {
        const Color a = colorParam(r, "color", {0.30f, 0.62f, 0.25f, 1}), b = colorParam(r, "color2", {0.38f, 0.70f, 0.30f, 1});
        const int cells = static_cast<int>(numParam(r, "cells", 8, 1, 256));
        // The remainder keeps the default below 100000, a whole number a float holds exactly. A
        // recipe's own "seed" replaces the one from the name.
        const auto s = static_cast<std::uint32_t>(numParam(r, "seed", float(seed % 100000), 0, 1e9f));
        fillAll(img, [&](float u, float v) { return mix(a, b, noise2(u, v, cells, s)); });
    } else if (kind == "circle") {
        const Color c = colorParam(r, "color", white);
        const float soft = numParam(r, "softness", 0, 0, 1);
        // Half the shorter side, so the disc stays round and centred in an oblong picture.
        const float radius = std::min(w, h) / 2;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float d = std::hypot(x + 0.5f - w / 2, y + 0.5f - h / 2);
                // A ramp one pixel wide at the rim: with radius 32, a pixel centre at distance
                // 31.5 gets alpha 0.5.
                float a = std::clamp(radius - d, 0.0f, 1.0f);
                // softness is the share of the radius over which the disc fades, and the test also
                // avoids dividing by zero. At softness 1, halfway out, edge is 0.5 and the alpha
                // 0.25 * 2 = 0.5.
                if (soft > 0) {
                    const float t = std::clamp(d / radius, 0.0f, 1.0f);
                    const float edge = std::clamp((1 - t) / soft, 0.0f, 1.0f);
                    a = std::min(a, edge * edge * (3 - 2 * edge));
                }
                img.setPixel(x, y, withAlpha(c, a));
            }
    } else if (kind == "ring") {
        const Color c = colorParam(r, "color", white);
        const float thick = numParam(r, "thickness", 0.18f, 0.01f, 1);
        // The thickness is a share of the outer radius: 0.18 in a picture of 64 pixels gives radii
        // of 32 and 26.24.
        const float outer = std::min(w, h) / 2, inner = outer * (1 - thick);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float d = std::hypot(x + 0.5f - w / 2, y + 0.5f - h / 2);
                // The nearer of the two rims decides, so both fade over one pixel.
                img.setPixel(x, y, withAlpha(c, std::clamp(std::min(outer - d, d - inner), 0.0f, 1.0f)));
            }
    } else if (kind == "roundedRect") {
        const Color c = colorParam(r, "color", white);
        // Without a colour of its own the border is the fill darkened to 60%.
        const Color bc = colorParam(r, "borderColor", {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a});
        // Radius and border are shares of the shorter side; a radius of 0.5 rounds the short ends
        // fully.
        const float radius = numParam(r, "radius", 0.25f, 0, 0.5f) * std::min(w, h);
        const float border = numParam(r, "border", 0.06f, 0, 0.5f) * std::min(w, h);
        const bool shade = boolParam(r, "shade", true);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float d = roundedRectDistance(x + 0.5f, y + 0.5f, w, h, radius);
                // The edge is softened half a pixel to either side: distance 0 is half covered.
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                Color fill = c;
                if (shade) {
                    // Goes from nearly +0.14 at the top to nearly -0.14 at the bottom. On a white
                    // fill the clamp swallows the upper half, so only the darkening below shows.
                    const float lift = 0.14f * (1 - 2 * (y + 0.5f) / h);
                    fill = {std::clamp(c.r + lift, 0.0f, 1.0f), std::clamp(c.g + lift, 0.0f, 1.0f),
                            std::clamp(c.b + lift, 0.0f, 1.0f), c.a};
                }
                // -d is the depth below the edge. A border of 3.84 pixels is half mixed at depth
                // 3.84 and pure fill half a pixel deeper. Without the border > 0 test, a border of
                // 0 would still tint the outermost pixels.
                const Color px = border > 0 ? mix(bc, fill, std::clamp(-d - border + 0.5f, 0.0f, 1.0f)) : fill;
                img.setPixel(x, y, withAlpha(px, cover));
            }
    } else if (kind == "arrow") {
        const Color c = colorParam(r, "color", white);
        const std::string dir = strParam(r, "direction", "right");
        // arrowShape would quietly draw a right arrow for an unknown word.
        if (dir != "left" && dir != "right" && dir != "up" && dir != "down")
            throw RecipeError("\"direction\": expected left, right, up or down, found \"" + dir + "\"");
        // Built once here, since the test below runs 16 times a pixel.
        const auto poly = arrowShape(dir);
        paintShape(img, c, [&](float u, float v) { return inPolygon(u, v, poly); });
    } else if (kind == "star") {
        const Color c = colorParam(r, "color", {1.0f, 0.82f, 0.15f, 1});
        const auto poly = starShape();
        paintShape(img, c, [&](float u, float v) { return inPolygon(u, v, poly); });
    } else if (kind == "road") {
        const Color asphalt = colorParam(r, "color", {0.23f, 0.24f, 0.26f, 1});
        const Color line = colorParam(r, "color2", {0.95f, 0.95f, 0.90f, 1});
        fillAll(img, [&](float u, float v) {
            Color c = mix(asphalt, {asphalt.r * 1.2f, asphalt.g * 1.2f, asphalt.b * 1.2f, 1}, noise2(u, v, 16, seed));
            const bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
            // Two dashes a repeat, 0.28 long with gaps of 0.22. The period of 0.5 divides the
            // picture evenly, so the dashes carry on across the seam.
            const bool centre = std::fabs(u - 0.5f) < 0.015f && std::fmod(v, 0.5f) < 0.28f;
            return edge || centre ? line : c;
        });
    } else if (kind == "asphalt") {
        // Fine grain with a few darker patches and light chips: reads as a road even untextured
        // lines aside.
        const Color a = colorParam(r, "color", {0.20f, 0.21f, 0.23f, 1});
        fillAll(img, [&](float u, float v) {
            // Four layers with their own seeds, from broad patches (4 cells) to single chips (128
            // cells), where only noise above 0.84 counts.
            const float patch = valueNoise(u, v, 4, seed + 3);
            const float grain = valueNoise(u, v, 64, seed) * 0.6f + valueNoise(u, v, 32, seed + 1) * 0.4f;
            const float chip = valueNoise(u, v, 128, seed + 9) > 0.84f ? 0.16f : 0.0f;
            // Brightness between 0.66 and 1.34 times the colour; middling grain and patch without
            // a chip give 0.78 + 0.20 - 0.06 = 0.92.
            const float k = 0.78f + 0.40f * grain - 0.12f * patch + chip;
            return Color{a.r * k, a.g * k, a.b * k, 1};
        });
    } else if (kind == "grass") {
        const Color a = colorParam(r, "color", {0.29f, 0.47f, 0.20f, 1}), b = colorParam(r, "color2", {0.40f, 0.58f, 0.25f, 1});
        fillAll(img, [&](float u, float v) {
            const float broad = valueNoise(u, v, 4, seed + 5);
            const float blades = valueNoise(u * 1.0f, v, 64, seed) * 0.5f + valueNoise(u, v, 32, seed + 2) * 0.5f;
            // The sum runs from -0.1 to 1.1, hence the clamp; middling noise gives 0.35 + 0.25 -
            // 0.1 = 0.5, an even mix.
            Color c = mix(a, b, std::clamp(broad * 0.7f + blades * 0.5f - 0.1f, 0.0f, 1.0f));
            // The rare peaks of a fine layer become yellowish flecks.
            if (valueNoise(u, v, 128, seed + 11) > 0.9f) c = mix(c, {0.55f, 0.60f, 0.30f, 1}, 0.5f);
            return c;
        });
    } else if (kind == "concrete") {
        // Slabs with joints between them, each a little different.
        const Color a = colorParam(r, "color", {0.70f, 0.70f, 0.68f, 1});
        const int slabs = static_cast<int>(numParam(r, "cells", 2, 1, 64));
        fillAll(img, [&](float u, float v) {
            // The whole part names the slab and the fraction is the place within it.
            const float fu = u * slabs, fv = v * slabs;
            const float ju = fu - std::floor(fu), jv = fv - std::floor(fv);
            // One shade for a whole slab: the noise is read beside the slab's own grid point. The
            // 0.01 keeps rounding from dropping the point into the slab before.
            const float slab = valueNoise(std::floor(fu) / slabs + 0.01f, std::floor(fv) / slabs + 0.01f, slabs, seed + 4);
            const float k = 0.92f + 0.08f * slab + 0.10f * (valueNoise(u, v, 48, seed) - 0.5f);
            // The joint is the first 2% of the slab at its left and top; the next slab's joint
            // closes the other two sides.
            const float joint = (ju < 0.02f || jv < 0.02f) ? 0.72f : 1.0f;
            return Color{a.r * k * joint, a.g * k * joint, a.b * k * joint, 1};
        });
    } else if (kind == "brick") {
        const Color a = colorParam(r, "color", {0.62f, 0.30f, 0.22f, 1}), mortar = colorParam(r, "color2", {0.78f, 0.75f, 0.70f, 1});
        const int rows = static_cast<int>(numParam(r, "cells", 8, 1, 128));
        fillAll(img, [&](float u, float v) {
            const float fv = v * rows;
            const int row = static_cast<int>(std::floor(fv));
            // Bricks are twice as wide as high: 8 rows give 4 bricks across, with odd rows shifted
            // by half a brick. An even number of rows keeps the bond whole when the picture
            // repeats.
            const float fu = u * rows / 2 + (row % 2 ? 0.5f : 0.0f);
            const float bu = fu - std::floor(fu), bv = fv - row;
            // 5% of a brick's width equals 10% of its height, as it is twice as wide as high, so
            // both joints are equally thick.
            if (bu < 0.05f || bv < 0.1f) return mortar;
            // Read from the brick's whole-number place, so the shade, 0.85 to 1.10, is constant
            // within a brick.
            const float k = 0.85f + 0.25f * valueNoise(std::floor(fu) / rows + 0.01f, float(row) / rows + 0.01f, rows, seed);
            return Color{a.r * k, a.g * k, a.b * k, 1};
        });
    } else if (kind == "windows") {
        // A facade: wall, then a grid of windows with frames, sills and some lit panes.
        const Color wall = colorParam(r, "color", {0.82f, 0.78f, 0.70f, 1});
        const Color glass = colorParam(r, "color2", {0.28f, 0.40f, 0.52f, 1});
        const int cols = static_cast<int>(numParam(r, "cells", 2, 1, 32));
        fillAll(img, [&](float u, float v) {
            const float fu = u * cols, fv = v * cols;
            const float cu = fu - std::floor(fu), cv = fv - std::floor(fv);
            const float grain = 0.95f + 0.05f * valueNoise(u, v, 32, seed);
            Color c{wall.r * grain, wall.g * grain, wall.b * grain, 1};
            // The frame's area includes the pane. The order of the ifs below matters: the pane is
            // painted over the frame and leaves a rim of 0.04 of the cell.
            const bool frame = cu > 0.18f && cu < 0.82f && cv > 0.22f && cv < 0.78f;
            const bool pane = cu > 0.22f && cu < 0.78f && cv > 0.26f && cv < 0.74f;
            const bool sill = cu > 0.15f && cu < 0.85f && cv >= 0.78f && cv < 0.83f;
            if (frame) c = {0.92f, 0.92f, 0.90f, 1};
            if (sill) c = {wall.r * 0.7f, wall.g * 0.7f, wall.b * 0.7f, 1};
            if (pane) {
                // One value per window, so a window is lit or dark as a whole.
                const float lit = valueNoise(std::floor(fu) / cols + 0.01f, std::floor(fv) / cols + 0.01f, cols, seed + 8);
                // Brighter towards the top and in the left half: at cv 0.26 the left gets 0.75 +
                // 0.37 = 1.12, the right about 0.97.
                const float sheen = 0.75f + 0.5f * (1 - cv) * (cu < 0.5f ? 1.0f : 0.6f);
                c = lit > 0.72f ? Color{0.95f, 0.85f, 0.55f, 1} : Color{glass.r * sheen, glass.g * sheen, glass.b * sheen, 1};
                // The bar down the middle comes last so that it crosses lit and dark panes alike.
                if (std::fabs(cu - 0.5f) < 0.02f) c = {0.92f, 0.92f, 0.90f, 1};
            }
            return c;
        });
    } else if (kind == "kerb") {
        const Color a = colorParam(r, "color", {0.80f, 0.12f, 0.10f, 1}), b = colorParam(r, "color2", {0.95f, 0.95f, 0.95f, 1});
        const int cells = static_cast<int>(numParam(r, "cells", 2, 1, 64));
        fillAll(img, [&](float u, float v) {
            const float k = 0.92f + 0.08f * valueNoise(u, v, 16, seed);
            // u + v makes the stripes diagonal. With 2 cells the second colour covers sums below
            // 0.5 and the first 0.5 to 1; an even count makes the stripes meet at the seams.
            const Color c = (static_cast<int>((u + v) * cells) % 2) ? a : b;
            return Color{c.r * k, c.g * k, c.b * k, 1};
        });
    } else if (kind == "crossing") {
        // Zebra stripes across the road on asphalt.
        const Color a = colorParam(r, "color", {0.20f, 0.21f, 0.23f, 1}), b = colorParam(r, "color2", {0.93f, 0.93f, 0.90f, 1});
        const int cells = static_cast<int>(numParam(r, "cells", 6, 1, 64));
        fillAll(img, [&](float u, float v) {
            const float k = 0.9f + 0.15f * valueNoise(u, v, 32, seed);
            // The stripes run along v and are 55% of their spacing wide: with 6 cells about 0.092
            // painted and 0.075 bare. They stop short of both ends.
            const bool stripe = std::fmod(u * cells, 1.0f) < 0.55f && v > 0.06f && v < 0.94f;
            const Color c = stripe ? b : a;
            return Color{c.r * k, c.g * k, c.b * k, 1};
        });
    } else if (kind == "bark") {
        const Color a = colorParam(r, "color", {0.42f, 0.30f, 0.20f, 1});
        fillAll(img, [&](float u, float v) {
            // u is squeezed to a quarter, so 4 grid cells span the width against 16 along v, and
            // the patches come out four times as long along u.
            const float k = 0.75f + 0.35f * valueNoise(u * 0.25f, v, 16, seed);
            return Color{a.r * k, a.g * k, a.b * k, 1};
        });
    } else if (kind == "leaves") {
        const Color a = colorParam(r, "color", {0.22f, 0.45f, 0.18f, 1}), b = colorParam(r, "color2", {0.36f, 0.60f, 0.24f, 1});
        fillAll(img, [&](float u, float v) {
            // The weights exceed 1 and the offset recentres them, so middling noise stays at 0.5
            // while the extremes are clamped to the pure colours.
            return mix(a, b, std::clamp(valueNoise(u, v, 16, seed) * 0.6f + valueNoise(u, v, 48, seed + 1) * 0.6f - 0.1f, 0.0f, 1.0f));
        });
    } else if (kind == "pad") {
        // A HUD button's face: a picture named by "shape" on a rounded, shaded tile, drawn
        // white so that the button's colours tint it.
        const std::string shape = strParam(r, "shape", "");
        const auto at = std::find(padShapeNames().begin(), padShapeNames().end(), shape);
        if (at == padShapeNames().end())
            throw RecipeError("\"shape\": expected one of " + joined(padShapeNames()) + ", found \"" + shape + "\"");
        // The lookup's position is the enum's value, which holds only while both lists share their
        // order.
        const auto pad = static_cast<Pad>(at - padShapeNames().begin());
        const Color c = colorParam(r, "color", white);
        paintShape(img, c, [pad](float u, float v) { return padShape(pad, u, v); });
    } else if (kind == "icon") {
        // The game's mark: a car raised on four legs, on an orange tile.
        fillAll(img, [](float, float) { return Color{0, 0, 0, 0}; });
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // The corners are rounded by 22% of the shorter side.
                const float d = roundedRectDistance(x + 0.5f, y + 0.5f, w, h, std::min(w, h) * 0.22f);
                img.setPixel(x, y, withAlpha({0.98f, 0.55f, 0.12f, 1}, std::clamp(0.5f - d, 0.0f, 1.0f)));
            }
        const Color body{1, 1, 1, 1};
        // Drawn after the tile and blended over it, so the car's edge pixels mix white with
        // orange.
        paintShape(img, body, [](float u, float v) {
            const bool cabin = u > 0.34f && u < 0.66f && v > 0.18f && v < 0.32f;
            const bool hull = u > 0.16f && u < 0.84f && v > 0.30f && v < 0.46f;
            const bool legs = (std::fabs(u - 0.24f) < 0.035f || std::fabs(u - 0.76f) < 0.035f) && v > 0.44f && v < 0.70f;
            const bool wheels = std::hypot(u - 0.24f, v - 0.76f) < 0.09f || std::hypot(u - 0.76f, v - 0.76f) < 0.09f;
            return cabin || hull || legs || wheels;
        });
    } else {
        throw RecipeError("\"kind\": expected one of " + joined(textureKinds()) + ", found \"" + kind + "\"");
    }
}

} // namespace


// The names that addBuiltins registers. The fixed ones are written out in both places and have to
// be kept in step; the pad icons come from padShapeNames() in both. Built on the first call and
// kept, so the reference stays valid.
const std::vector<std::string>& ProceduralAssets::builtinTextures() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"white",  "checker", "circle",   "particle",  "button",  "panel",    "ring",
                                      "arrowLeft", "arrowRight", "arrowUp", "arrowDown", "star", "road", "grass",
                                      "icon",   "asphalt", "concrete", "brick",    "windows", "kerb",     "crossing",
                                      "bark",   "leaves"};
        // Taken by value, since the first letter is changed: "gas" becomes "iconGas".
        for (std::string s : padShapeNames()) {
            // toupper is undefined for negative values, which a plain char can have, hence the
            // cast.
            s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
            n.push_back("icon" + s);
        }
        return n;
    }();
    return names;
}

const std::vector<std::string>& ProceduralAssets::padShapes() { return padShapeNames(); }

// Adds recipes only; the painting is left to makeTexture.
void ProceduralAssets::addBuiltins(Resources& res) {
    auto tex = [&](const std::string& name, int w, int h, json recipe) {
        // A name already present is left alone, so a texture added beforehand replaces the
        // built-in one, and a second call does not add it again.
        if (!res.texture(name)) res.addTexture({name, w, h, std::move(recipe)});
    };
    tex("white", 4, 4, {{"kind", "solid"}});
    tex("checker", 64, 64, {{"kind", "checker"}});
    tex("circle", 64, 64, {{"kind", "circle"}});
    // Softness 1 fades the disc all the way from the centre to the rim.
    tex("particle", 32, 32, {{"kind", "circle"}, {"softness", 1.0}});
    // makePicture does not read "slice". Here 22 pixels lie just beyond the corner radius of 0.3 *
    // 64 = 19.2, and the panel's 18 beyond its 16, so check it when changing a radius or size.
    tex("button", 64, 64, {{"kind", "roundedRect"}, {"radius", 0.3}, {"border", 0.05}, {"slice", 22},
                           {"color", {0.97, 0.97, 0.97}}, {"borderColor", {0.55, 0.58, 0.62}}});
    // No border and no shading: flat white with soft round corners, which takes on a tint evenly.
    tex("panel", 64, 64, {{"kind", "roundedRect"}, {"radius", 0.25}, {"border", 0.0}, {"slice", 18},
                          {"shade", false}, {"color", {1, 1, 1}}});
    tex("ring", 64, 64, {{"kind", "ring"}});
    tex("arrowLeft", 64, 64, {{"kind", "arrow"}, {"direction", "left"}});
    tex("arrowRight", 64, 64, {{"kind", "arrow"}, {"direction", "right"}});
    tex("arrowUp", 64, 64, {{"kind", "arrow"}, {"direction", "up"}});
    tex("arrowDown", 64, 64, {{"kind", "arrow"}, {"direction", "down"}});
    tex("star", 64, 64, {{"kind", "star"}});
    tex("road", 128, 128, {{"kind", "road"}});
    // The ground's and buildings' looks repeat by the metre ("world": metres a repeat) so that
    // a long road and a short one show the same grain.
    tex("grass", 128, 128, {{"kind", "grass"}, {"world", 6}});
    tex("icon", 64, 64, {{"kind", "icon"}});
    tex("asphalt", 128, 128, {{"kind", "asphalt"}, {"world", 5}});
    // With the default 2 slabs a side, 4 metres a repeat makes slabs of 2 metres.
    tex("concrete", 128, 128, {{"kind", "concrete"}, {"world", 4}});
    // Eight rows in 2 metres: bricks 0.25 metres high and 0.5 wide.
    tex("brick", 128, 128, {{"kind", "brick"}, {"world", 2}});
    // Two windows a side in 7 metres, so one every 3.5 metres.
    tex("windows", 128, 128, {{"kind", "windows"}, {"world", 7}});
    tex("kerb", 64, 64, {{"kind", "kerb"}, {"world", 2}});
    tex("crossing", 128, 128, {{"kind", "crossing"}});
    tex("bark", 64, 64, {{"kind", "bark"}, {"world", 1.5}});
    tex("leaves", 64, 64, {{"kind", "leaves"}, {"world", 2}});
    for (const std::string& shape : padShapeNames()) {
        std::string name = "icon" + shape;
        // Index 4 is the first letter after "icon"; the spelling has to match the one in
        // builtinTextures.
        name[4] = char(std::toupper(static_cast<unsigned char>(name[4])));
        tex(name, 96, 96, {{"kind", "pad"}, {"shape", shape}});
    }
}

// Returns a picture even for a bad texture: the fallback checker, with the reason in `problem` if
// one was passed. The size is checked first, then ready pixels are used, and only without them the
// recipe.
Image ProceduralAssets::makeTexture(const Texture& t, std::string* problem) {
    auto fallback = [&](const std::string& why) {
        if (problem) *problem = "texture \"" + t.name + "\": " + why;
        // The clamp gives a valid, small picture even when the size itself is the fault, such as 0
        // or 100000.
        Image img(std::clamp(t.width, 1, 64), std::clamp(t.height, 1, 64));
        fillAll(img, [&](float u, float v) {
            return (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 ? Color{1, 0, 1, 1} : Color{0.1f, 0.1f, 0.1f, 1};
        });
        return img;
    };
    // Cleared first, so an empty text after the call means the texture was made as asked.
    if (problem) problem->clear();
    // Checked before anything is allocated; the largest picture allowed takes 4096 * 4096 * 4 =
    // 67108864 bytes.
    if (t.width < 1 || t.height < 1 || t.width > 4096 || t.height > 4096)
        return fallback("width and height must be 1 to 4096, found " + std::to_string(t.width) + " × " + std::to_string(t.height));
    if (t.pixels) {
        // Four bytes a pixel, multiplied as size_t. A buffer of another length would not match the
        // width and height set below.
        if (t.pixels->size() != static_cast<size_t>(t.width) * t.height * 4)
            return fallback("its pixels are not " + std::to_string(t.width) + " × " + std::to_string(t.height) + " RGBA");
        Image img;
        img.width = t.width;
        img.height = t.height;
        // Copies the pixels, so the image does not depend on the texture afterwards.
        img.rgba = *t.pixels;
        return img;
    }
    // A missing recipe passes, because kindOf is given the name too; any other value that is not
    // an object stops here.
    if (!t.recipe.is_null() && !t.recipe.is_object()) return fallback("expected a recipe object, found " + shown(t.recipe));
    try {
        const std::string kind = kindOf(t.recipe, t.name, textureKinds());
        if (kind.empty()) return fallback("no \"kind\" (one of " + joined(textureKinds()) + ")");
        Image img(t.width, t.height);
        // Seeding by name gives the same grain whenever the texture is made again, so renaming a
        // texture can change its look.
        makePicture(img, kind, t.recipe, hashName(t.name));
        return img;
    } catch (const RecipeError& e) {
        // The half-painted image is dropped. Only RecipeError is turned into a fallback; other
        // exceptions go on to the caller.
        return fallback(e.what());
    }
}

} // namespace sc
