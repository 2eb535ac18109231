#include "platform/render/ProceduralAssets.h"

#include "platform/core/JsonReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <stdexcept>

namespace sc {

namespace {

using nlohmann::json;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2 * kPi;

// A recipe key that cannot be used; the message names the key and what was found.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string shown(const json& j) { return quoteJson(j); }

Color colorParam(const json& r, const char* key, Color def) {
    if (!r.is_object() || !r.contains(key)) return def;
    try {
        return colorFromJson(r[key]);
    } catch (const std::invalid_argument&) {
        throw RecipeError(std::string("\"") + key + "\": expected a colour [r, g, b(, a)] or \"#rrggbb\", found " +
                          shown(r[key]));
    }
}

float numParam(const json& r, const char* key, float def, float lo, float hi) {
    if (!r.is_object() || !r.contains(key)) return def;
    const json& v = r[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        throw RecipeError(std::string("\"") + key + "\": expected a number " + std::to_string(lo).substr(0, 6) +
                          " to " + std::to_string(hi).substr(0, 8) + ", found " + shown(v));
    return v.get<float>();
}

bool boolParam(const json& r, const char* key, bool def) {
    if (!r.is_object() || !r.contains(key)) return def;
    if (!r[key].is_boolean()) throw RecipeError(std::string("\"") + key + "\": expected true or false, found " + shown(r[key]));
    return r[key].get<bool>();
}

std::string strParam(const json& r, const char* key, const std::string& def) {
    if (!r.is_object() || !r.contains(key)) return def;
    if (!r[key].is_string()) throw RecipeError(std::string("\"") + key + "\": expected a string, found " + shown(r[key]));
    return r[key].get<std::string>();
}

// The recipe's kind: "kind", or the name itself when that is a known kind.
std::string kindOf(const json& r, const std::string& name, const std::vector<std::string>& kinds) {
    if (r.is_object() && r.contains("kind")) return strParam(r, "kind", "");
    if (std::find(kinds.begin(), kinds.end(), name) != kinds.end()) return name;
    return "";
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// ---- pictures ---------------------------------------------------------------------------------

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Source-over blend of `c` onto the pixel.
void blend(Image& img, int x, int y, Color c) {
    if (c.a <= 0) return;
    const Color d = img.pixel(x, y);
    const float a = c.a + d.a * (1 - c.a);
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
void paintShape(Image& img, Color c, const std::function<bool(float u, float v)>& inside) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside((x + (sx + 0.5f) / 4) / img.width, (y + (sy + 0.5f) / 4) / img.height);
            if (hits) blend(img, x, y, withAlpha(c, hits / 16.0f));
        }
}

bool inPolygon(float u, float v, const std::vector<Vec2>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > v) != (poly[j].y > v) &&
            u < (poly[j].x - poly[i].x) * (v - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

// Tileable value noise, 0..1.
float valueNoise(float u, float v, int cells, std::uint32_t seed) {
    auto lattice = [&](int x, int y) {
        x = ((x % cells) + cells) % cells, y = ((y % cells) + cells) % cells;
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
    };
    const float fx = u * cells, fy = v * cells;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * sx;
    const float b = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float noise2(float u, float v, int cells, std::uint32_t seed) {
    return valueNoise(u, v, cells, seed) * 0.65f + valueNoise(u, v, cells * 2, seed + 7) * 0.35f;
}

// Signed distance (in pixels) to a rounded rectangle filling the image.
float roundedRectDistance(float px, float py, float w, float h, float radius) {
    const float qx = std::fabs(px - w / 2) - (w / 2 - radius);
    const float qy = std::fabs(py - h / 2) - (h / 2 - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::vector<Vec2> arrowShape(const std::string& dir) {
    // Pointing right; turned for the other directions.
    std::vector<Vec2> p = {{0.18f, 0.40f}, {0.52f, 0.40f}, {0.52f, 0.18f}, {0.86f, 0.5f},
                           {0.52f, 0.82f}, {0.52f, 0.60f}, {0.18f, 0.60f}};
    for (Vec2& q : p) {
        const Vec2 c = q - Vec2(0.5f);
        if (dir == "left") q = Vec2(0.5f) + Vec2(-c.x, c.y);
        else if (dir == "up") q = Vec2(0.5f) + Vec2(c.y, -c.x);
        else if (dir == "down") q = Vec2(0.5f) + Vec2(c.y, c.x);
    }
    return p;
}

std::vector<Vec2> starShape() {
    std::vector<Vec2> p;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 ? 0.19f : 0.46f;
        p.push_back({0.5f + r * std::cos(a), 0.53f + r * std::sin(a)});
    }
    return p;
}

// ---- the HUD's pictures ---------------------------------------------------------------------

bool inBox(float u, float v, float x0, float y0, float x1, float y1) { return u >= x0 && u <= x1 && v >= y0 && v <= y1; }
bool inDisc(float u, float v, float cx, float cy, float rad) { return std::hypot(u - cx, v - cy) <= rad; }
bool inRing(float u, float v, float cx, float cy, float rad, float thick) {
    const float d = std::hypot(u - cx, v - cy);
    return d <= rad && d >= rad - thick;
}
bool inTriangle(float u, float v, Vec2 a, Vec2 b, Vec2 c) { return inPolygon(u, v, {a, b, c}); }

const std::vector<std::string>& padShapeNames() {
    static const std::vector<std::string> k = {"gas", "brake", "left", "right", "handbrake", "view", "pause", "raise",
                                               "lower", "car", "coin", "clock", "repair", "horn", "nitro", "play",
                                               "restart", "next", "menu", "heart", "sound", "lock"};
    return k;
}

// Each picture fills about the middle 70% of its square, y down.
bool padShape(const std::string& s, float u, float v) {
    if (s == "gas") { // a tall pedal with grip lines
        const bool pedal = inBox(u, v, 0.32f, 0.14f, 0.68f, 0.86f) && !(std::fmod((v - 0.2f) * 10, 1.0f) < 0.35f &&
                                                                     v > 0.2f && v < 0.8f && u > 0.38f && u < 0.62f);
        return pedal;
    }
    if (s == "brake") { // a wide pedal with grip lines
        return inBox(u, v, 0.18f, 0.30f, 0.82f, 0.72f) &&
               !(std::fmod((u - 0.24f) * 9, 1.0f) < 0.35f && u > 0.24f && u < 0.76f && v > 0.36f && v < 0.66f);
    }
    if (s == "left") return inTriangle(u, v, {0.20f, 0.5f}, {0.72f, 0.18f}, {0.72f, 0.82f});
    if (s == "right") return inTriangle(u, v, {0.80f, 0.5f}, {0.28f, 0.18f}, {0.28f, 0.82f});
    if (s == "handbrake") { // a circled P with brackets
        const bool ring = inRing(u, v, 0.5f, 0.5f, 0.30f, 0.06f);
        const bool stem = inBox(u, v, 0.40f, 0.32f, 0.48f, 0.68f);
        const bool bowl = inRing(u, v, 0.50f, 0.43f, 0.11f, 0.07f) && u > 0.46f;
        const bool bars = inBox(u, v, 0.44f, 0.32f, 0.51f, 0.39f) || inBox(u, v, 0.44f, 0.47f, 0.51f, 0.54f);
        const bool brackets = (inRing(u, v, 0.5f, 0.5f, 0.44f, 0.05f) && std::fabs(u - 0.5f) > 0.30f);
        return ring || stem || bowl || bars || brackets;
    }
    if (s == "view") { // a camera
        return (inBox(u, v, 0.16f, 0.34f, 0.66f, 0.72f) && !inRing(u, v, 0.41f, 0.53f, 0.12f, 0.05f)) ||
               inTriangle(u, v, {0.66f, 0.53f}, {0.86f, 0.36f}, {0.86f, 0.70f}) || inBox(u, v, 0.24f, 0.27f, 0.40f, 0.34f);
    }
    if (s == "pause") return inBox(u, v, 0.30f, 0.22f, 0.44f, 0.78f) || inBox(u, v, 0.56f, 0.22f, 0.70f, 0.78f);
    if (s == "raise" || s == "lower") { // a car over legs, with an arrow
        const float w = s == "raise" ? 1.0f : -1.0f;
        const bool body = inBox(u, v, 0.14f, 0.42f, 0.62f, 0.56f) || inBox(u, v, 0.24f, 0.32f, 0.52f, 0.43f);
        const bool legs = (inBox(u, v, 0.20f, 0.56f, 0.25f, 0.74f) || inBox(u, v, 0.51f, 0.56f, 0.56f, 0.74f));
        const bool wheels = inDisc(u, v, 0.225f, 0.78f, 0.06f) || inDisc(u, v, 0.535f, 0.78f, 0.06f);
        const float tip = w > 0 ? 0.18f : 0.82f, base = w > 0 ? 0.42f : 0.58f;
        const bool arrow = inTriangle(u, v, {0.78f, tip}, {0.66f, base}, {0.90f, base}) ||
                           inBox(u, v, 0.75f, std::min(base, 0.5f + 0.3f * w), 0.81f, std::max(base, 0.5f + 0.3f * w));
        return body || legs || wheels || arrow;
    }
    if (s == "car") { // a car from the side
        const bool body = inBox(u, v, 0.12f, 0.46f, 0.88f, 0.66f) && !(inDisc(u, v, 0.30f, 0.68f, 0.10f) || inDisc(u, v, 0.70f, 0.68f, 0.10f));
        const bool roof = inPolygon(u, v, {{0.28f, 0.47f}, {0.36f, 0.30f}, {0.64f, 0.30f}, {0.74f, 0.47f}}) &&
                          !inPolygon(u, v, {{0.35f, 0.45f}, {0.40f, 0.35f}, {0.49f, 0.35f}, {0.49f, 0.45f}}) &&
                          !inPolygon(u, v, {{0.53f, 0.45f}, {0.53f, 0.35f}, {0.61f, 0.35f}, {0.67f, 0.45f}});
        return body || roof || inDisc(u, v, 0.30f, 0.68f, 0.075f) || inDisc(u, v, 0.70f, 0.68f, 0.075f);
    }
    if (s == "coin") { // a coin with a dollar bar
        return (inDisc(u, v, 0.5f, 0.5f, 0.34f) && !inRing(u, v, 0.5f, 0.5f, 0.26f, 0.04f) &&
                !(inBox(u, v, 0.46f, 0.28f, 0.54f, 0.72f)));
    }
    if (s == "clock") {
        return inRing(u, v, 0.5f, 0.52f, 0.34f, 0.07f) || inBox(u, v, 0.47f, 0.30f, 0.53f, 0.55f) ||
               inBox(u, v, 0.47f, 0.49f, 0.68f, 0.55f) || inBox(u, v, 0.42f, 0.10f, 0.58f, 0.16f);
    }
    if (s == "repair") { // a spanner across the square
        const float a = (u - v) / std::sqrt(2.0f), b = (u + v - 1) / std::sqrt(2.0f);
        const bool shaft = std::fabs(a) < 0.06f && std::fabs(b) < 0.26f;
        const bool head = inDisc(u, v, 0.28f, 0.28f, 0.15f) && !inBox(u, v, 0.18f, 0.12f, 0.32f, 0.30f) &&
                          !(u < 0.30f && v < 0.30f && std::fabs(u - v) < 0.06f);
        const bool foot = inDisc(u, v, 0.74f, 0.74f, 0.11f) && !inDisc(u, v, 0.74f, 0.74f, 0.05f);
        return shaft || head || foot;
    }
    if (s == "horn") { // a horn with sound lines
        return inPolygon(u, v, {{0.16f, 0.42f}, {0.30f, 0.42f}, {0.52f, 0.24f}, {0.52f, 0.76f}, {0.30f, 0.58f}, {0.16f, 0.58f}}) ||
               (inRing(u, v, 0.52f, 0.5f, 0.18f, 0.05f) && u > 0.58f) || (inRing(u, v, 0.52f, 0.5f, 0.30f, 0.05f) && u > 0.66f);
    }
    if (s == "nitro") { // a flame
        return inPolygon(u, v, {{0.50f, 0.10f}, {0.66f, 0.36f}, {0.72f, 0.62f}, {0.62f, 0.84f}, {0.50f, 0.90f},
                                {0.38f, 0.84f}, {0.28f, 0.62f}, {0.36f, 0.44f}, {0.42f, 0.56f}}) &&
               !inPolygon(u, v, {{0.50f, 0.50f}, {0.58f, 0.68f}, {0.54f, 0.82f}, {0.46f, 0.82f}, {0.42f, 0.70f}});
    }
    if (s == "play") return inTriangle(u, v, {0.32f, 0.20f}, {0.32f, 0.80f}, {0.80f, 0.50f});
    if (s == "restart") { // a circular arrow
        const bool arc = inRing(u, v, 0.5f, 0.52f, 0.30f, 0.08f) && !(u > 0.5f && v < 0.5f);
        return arc || inTriangle(u, v, {0.46f, 0.10f}, {0.46f, 0.36f}, {0.68f, 0.23f});
    }
    if (s == "next") return inTriangle(u, v, {0.18f, 0.22f}, {0.18f, 0.78f}, {0.52f, 0.50f}) ||
                            inTriangle(u, v, {0.46f, 0.22f}, {0.46f, 0.78f}, {0.80f, 0.50f});
    if (s == "menu") return inBox(u, v, 0.2f, 0.26f, 0.8f, 0.34f) || inBox(u, v, 0.2f, 0.46f, 0.8f, 0.54f) || inBox(u, v, 0.2f, 0.66f, 0.8f, 0.74f);
    if (s == "heart") return inDisc(u, v, 0.36f, 0.40f, 0.16f) || inDisc(u, v, 0.64f, 0.40f, 0.16f) ||
                             inTriangle(u, v, {0.21f, 0.46f}, {0.79f, 0.46f}, {0.5f, 0.82f});
    if (s == "sound") return inBox(u, v, 0.18f, 0.40f, 0.32f, 0.60f) || inTriangle(u, v, {0.28f, 0.5f}, {0.52f, 0.22f}, {0.52f, 0.78f}) ||
                             (inRing(u, v, 0.52f, 0.5f, 0.22f, 0.05f) && u > 0.60f) || (inRing(u, v, 0.52f, 0.5f, 0.34f, 0.05f) && u > 0.66f);
    if (s == "lock") return inBox(u, v, 0.26f, 0.46f, 0.74f, 0.82f) || (inRing(u, v, 0.5f, 0.46f, 0.18f, 0.06f) && v < 0.46f);
    return false;
}

const std::vector<std::string>& textureKinds() {
    static const std::vector<std::string> k = {"solid", "checker", "gradient", "noise", "circle", "ring",
                                               "roundedRect", "arrow", "star", "road", "icon",
                                               "asphalt", "grass", "concrete", "brick", "windows", "kerb",
                                               "crossing", "bark", "leaves", "pad"};
    return k;
}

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
            return (static_cast<int>(u * cells) + static_cast<int>(v * cells)) % 2 ? b : a;
        });
    } else if (kind == "gradient") {
        const Color a = colorParam(r, "color", white), b = colorParam(r, "color2", {0, 0, 0, 1});
        const bool horizontal = boolParam(r, "horizontal", false);
        fillAll(img, [&](float u, float v) { return mix(a, b, horizontal ? u : v); });
    } else if (kind == "noise") {
        const Color a = colorParam(r, "color", {0.30f, 0.62f, 0.25f, 1}), b = colorParam(r, "color2", {0.38f, 0.70f, 0.30f, 1});
        const int cells = static_cast<int>(numParam(r, "cells", 8, 1, 256));
        const auto s = static_cast<std::uint32_t>(numParam(r, "seed", float(seed % 100000), 0, 1e9f));
        fillAll(img, [&](float u, float v) { return mix(a, b, noise2(u, v, cells, s)); });
    } else if (kind == "circle") {
        const Color c = colorParam(r, "color", white);
        const float soft = numParam(r, "softness", 0, 0, 1);
        const float radius = std::min(w, h) / 2;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float d = std::hypot(x + 0.5f - w / 2, y + 0.5f - h / 2);
                float a = std::clamp(radius - d, 0.0f, 1.0f);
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
        const float outer = std::min(w, h) / 2, inner = outer * (1 - thick);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float d = std::hypot(x + 0.5f - w / 2, y + 0.5f - h / 2);
                img.setPixel(x, y, withAlpha(c, std::clamp(std::min(outer - d, d - inner), 0.0f, 1.0f)));
            }
    } else if (kind == "roundedRect") {
        const Color c = colorParam(r, "color", white);
        const Color bc = colorParam(r, "borderColor", {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a});
        const float radius = numParam(r, "radius", 0.25f, 0, 0.5f) * std::min(w, h);
        const float border = numParam(r, "border", 0.06f, 0, 0.5f) * std::min(w, h);
        const bool shade = boolParam(r, "shade", true);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float d = roundedRectDistance(x + 0.5f, y + 0.5f, w, h, radius);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                Color fill = c;
                if (shade) {
                    const float lift = 0.14f * (1 - 2 * (y + 0.5f) / h);
                    fill = {std::clamp(c.r + lift, 0.0f, 1.0f), std::clamp(c.g + lift, 0.0f, 1.0f),
                            std::clamp(c.b + lift, 0.0f, 1.0f), c.a};
                }
                const Color px = border > 0 ? mix(bc, fill, std::clamp(-d - border + 0.5f, 0.0f, 1.0f)) : fill;
                img.setPixel(x, y, withAlpha(px, cover));
            }
    } else if (kind == "arrow") {
        const Color c = colorParam(r, "color", white);
        const std::string dir = strParam(r, "direction", "right");
        if (dir != "left" && dir != "right" && dir != "up" && dir != "down")
            throw RecipeError("\"direction\": expected left, right, up or down, found \"" + dir + "\"");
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
            const bool centre = std::fabs(u - 0.5f) < 0.015f && std::fmod(v, 0.5f) < 0.28f;
            return edge || centre ? line : c;
        });
    } else if (kind == "asphalt") {
        // Fine grain with a few darker patches and light chips: reads as a road even untextured
        // lines aside.
        const Color a = colorParam(r, "color", {0.20f, 0.21f, 0.23f, 1});
        fillAll(img, [&](float u, float v) {
            const float patch = valueNoise(u, v, 4, seed + 3);
            const float grain = valueNoise(u, v, 64, seed) * 0.6f + valueNoise(u, v, 32, seed + 1) * 0.4f;
            const float chip = valueNoise(u, v, 128, seed + 9) > 0.84f ? 0.16f : 0.0f;
            const float k = 0.78f + 0.40f * grain - 0.12f * patch + chip;
            return Color{a.r * k, a.g * k, a.b * k, 1};
        });
    } else if (kind == "grass") {
        const Color a = colorParam(r, "color", {0.29f, 0.47f, 0.20f, 1}), b = colorParam(r, "color2", {0.40f, 0.58f, 0.25f, 1});
        fillAll(img, [&](float u, float v) {
            const float broad = valueNoise(u, v, 4, seed + 5);
            const float blades = valueNoise(u * 1.0f, v, 64, seed) * 0.5f + valueNoise(u, v, 32, seed + 2) * 0.5f;
            Color c = mix(a, b, std::clamp(broad * 0.7f + blades * 0.5f - 0.1f, 0.0f, 1.0f));
            if (valueNoise(u, v, 128, seed + 11) > 0.9f) c = mix(c, {0.55f, 0.60f, 0.30f, 1}, 0.5f);
            return c;
        });
    } else if (kind == "concrete") {
        // Slabs with joints between them, each a little different.
        const Color a = colorParam(r, "color", {0.70f, 0.70f, 0.68f, 1});
        const int slabs = static_cast<int>(numParam(r, "cells", 2, 1, 64));
        fillAll(img, [&](float u, float v) {
            const float fu = u * slabs, fv = v * slabs;
            const float ju = fu - std::floor(fu), jv = fv - std::floor(fv);
            const float slab = valueNoise(std::floor(fu) / slabs + 0.01f, std::floor(fv) / slabs + 0.01f, slabs, seed + 4);
            const float k = 0.92f + 0.08f * slab + 0.10f * (valueNoise(u, v, 48, seed) - 0.5f);
            const float joint = (ju < 0.02f || jv < 0.02f) ? 0.72f : 1.0f;
            return Color{a.r * k * joint, a.g * k * joint, a.b * k * joint, 1};
        });
    } else if (kind == "brick") {
        const Color a = colorParam(r, "color", {0.62f, 0.30f, 0.22f, 1}), mortar = colorParam(r, "color2", {0.78f, 0.75f, 0.70f, 1});
        const int rows = static_cast<int>(numParam(r, "cells", 8, 1, 128));
        fillAll(img, [&](float u, float v) {
            const float fv = v * rows;
            const int row = static_cast<int>(std::floor(fv));
            const float fu = u * rows / 2 + (row % 2 ? 0.5f : 0.0f);
            const float bu = fu - std::floor(fu), bv = fv - row;
            if (bu < 0.05f || bv < 0.1f) return mortar;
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
            const bool frame = cu > 0.18f && cu < 0.82f && cv > 0.22f && cv < 0.78f;
            const bool pane = cu > 0.22f && cu < 0.78f && cv > 0.26f && cv < 0.74f;
            const bool sill = cu > 0.15f && cu < 0.85f && cv >= 0.78f && cv < 0.83f;
            if (frame) c = {0.92f, 0.92f, 0.90f, 1};
            if (sill) c = {wall.r * 0.7f, wall.g * 0.7f, wall.b * 0.7f, 1};
            if (pane) {
                const float lit = valueNoise(std::floor(fu) / cols + 0.01f, std::floor(fv) / cols + 0.01f, cols, seed + 8);
                const float sheen = 0.75f + 0.5f * (1 - cv) * (cu < 0.5f ? 1.0f : 0.6f);
                c = lit > 0.72f ? Color{0.95f, 0.85f, 0.55f, 1} : Color{glass.r * sheen, glass.g * sheen, glass.b * sheen, 1};
                if (std::fabs(cu - 0.5f) < 0.02f) c = {0.92f, 0.92f, 0.90f, 1};
            }
            return c;
        });
    } else if (kind == "kerb") {
        const Color a = colorParam(r, "color", {0.80f, 0.12f, 0.10f, 1}), b = colorParam(r, "color2", {0.95f, 0.95f, 0.95f, 1});
        const int cells = static_cast<int>(numParam(r, "cells", 2, 1, 64));
        fillAll(img, [&](float u, float v) {
            const float k = 0.92f + 0.08f * valueNoise(u, v, 16, seed);
            const Color c = (static_cast<int>((u + v) * cells) % 2) ? a : b;
            return Color{c.r * k, c.g * k, c.b * k, 1};
        });
    } else if (kind == "crossing") {
        // Zebra stripes across the road on asphalt.
        const Color a = colorParam(r, "color", {0.20f, 0.21f, 0.23f, 1}), b = colorParam(r, "color2", {0.93f, 0.93f, 0.90f, 1});
        const int cells = static_cast<int>(numParam(r, "cells", 6, 1, 64));
        fillAll(img, [&](float u, float v) {
            const float k = 0.9f + 0.15f * valueNoise(u, v, 32, seed);
            const bool stripe = std::fmod(u * cells, 1.0f) < 0.55f && v > 0.06f && v < 0.94f;
            const Color c = stripe ? b : a;
            return Color{c.r * k, c.g * k, c.b * k, 1};
        });
    } else if (kind == "bark") {
        const Color a = colorParam(r, "color", {0.42f, 0.30f, 0.20f, 1});
        fillAll(img, [&](float u, float v) {
            const float k = 0.75f + 0.35f * valueNoise(u * 0.25f, v, 16, seed);
            return Color{a.r * k, a.g * k, a.b * k, 1};
        });
    } else if (kind == "leaves") {
        const Color a = colorParam(r, "color", {0.22f, 0.45f, 0.18f, 1}), b = colorParam(r, "color2", {0.36f, 0.60f, 0.24f, 1});
        fillAll(img, [&](float u, float v) {
            return mix(a, b, std::clamp(valueNoise(u, v, 16, seed) * 0.6f + valueNoise(u, v, 48, seed + 1) * 0.6f - 0.1f, 0.0f, 1.0f));
        });
    } else if (kind == "pad") {
        // A HUD button's face: a picture named by "shape" on a rounded, shaded tile, drawn
        // white so that the button's colours tint it.
        const std::string shape = strParam(r, "shape", "");
        if (std::find(padShapeNames().begin(), padShapeNames().end(), shape) == padShapeNames().end())
            throw RecipeError("\"shape\": expected one of " + joined(padShapeNames()) + ", found \"" + shape + "\"");
        const Color c = colorParam(r, "color", white);
        paintShape(img, c, [&](float u, float v) { return padShape(shape, u, v); });
    } else if (kind == "icon") {
        // The game's mark: a car raised on four legs, on an orange tile.
        fillAll(img, [](float, float) { return Color{0, 0, 0, 0}; });
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float d = roundedRectDistance(x + 0.5f, y + 0.5f, w, h, std::min(w, h) * 0.22f);
                img.setPixel(x, y, withAlpha({0.98f, 0.55f, 0.12f, 1}, std::clamp(0.5f - d, 0.0f, 1.0f)));
            }
        const Color body{1, 1, 1, 1};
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

// ---- sounds ---------------------------------------------------------------------------------

struct Synth {
    std::vector<float> s;
    int rate;
    std::mt19937 rng;
    float seconds() const { return float(s.size()) / float(rate); }
    float noise() { return std::uniform_real_distribution<float>(-1, 1)(rng); }
};

float lowpassCoef(float cutoff, int rate) { return 1 - std::exp(-kTau * cutoff / float(rate)); }

// 0 → 1 over `attack`, held, then 1 → 0 over `release` up to `length`.
float envelope(float t, float length, float attack, float release) {
    if (t < 0 || t >= length) return 0;
    float e = 1;
    if (attack > 0 && t < attack) e = t / attack;
    if (release > 0 && t > length - release) e = std::min(e, (length - t) / release);
    return e;
}

float wave(const std::string& shape, float phase, Synth& sy) {
    const float p = phase - std::floor(phase);
    if (shape == "square") return p < 0.5f ? 0.8f : -0.8f;
    if (shape == "saw") return 2 * p - 1;
    if (shape == "triangle") return 1 - 4 * std::fabs(p - 0.5f);
    if (shape == "noise") return sy.noise();
    return std::sin(kTau * p);
}

// Odd harmonics up to `n`: a soft square without aliasing.
float softSquare(float phase, int n) {
    float v = 0;
    for (int h = 1; h <= n; h += 2) v += std::sin(kTau * phase * h) / float(h);
    return v * 0.9f;
}

float triangle(float phase) {
    const float p = phase - std::floor(phase);
    return 1 - 4 * std::fabs(p - 0.5f);
}

// Adds a note of `freq` Hz from `start` for `dur` seconds.
void addNote(Synth& sy, float start, float dur, float freq, float gain, int kind, float decay = 0) {
    const int from = std::max(0, static_cast<int>(start * sy.rate));
    const int to = std::min(static_cast<int>(sy.s.size()), static_cast<int>((start + dur) * sy.rate));
    for (int i = from; i < to; ++i) {
        const float t = float(i) / sy.rate - start;
        float e = envelope(t, dur, 0.005f, std::min(0.04f, dur * 0.3f));
        if (decay > 0) e *= std::exp(-t / decay);
        const float ph = freq * t;
        const float v = kind == 0 ? triangle(ph) : kind == 1 ? softSquare(ph, 5) : std::sin(kTau * ph);
        sy.s[static_cast<size_t>(i)] += v * e * gain;
    }
}

void addKick(Synth& sy, float start, float gain) {
    const int from = static_cast<int>(start * sy.rate);
    const int to = std::min(static_cast<int>(sy.s.size()), from + static_cast<int>(0.22f * sy.rate));
    float phase = 0;
    for (int i = from; i < to; ++i) {
        const float t = float(i - from) / sy.rate;
        const float f = 45 + 75 * std::exp(-t / 0.03f);
        phase += f / sy.rate;
        sy.s[static_cast<size_t>(i)] += std::sin(kTau * phase) * std::exp(-t / 0.09f) * envelope(t, 0.22f, 0.002f, 0.03f) * gain;
    }
}

void addNoiseBurst(Synth& sy, float start, float dur, float decay, float gain, float highpass) {
    const int from = static_cast<int>(start * sy.rate);
    const int to = std::min(static_cast<int>(sy.s.size()), from + static_cast<int>(dur * sy.rate));
    float low = 0;
    const float a = lowpassCoef(highpass, sy.rate);
    for (int i = from; i < to; ++i) {
        const float t = float(i - from) / sy.rate;
        const float n = sy.noise();
        low += a * (n - low);
        sy.s[static_cast<size_t>(i)] += (n - low) * std::exp(-t / decay) * envelope(t, dur, 0.001f, 0.01f) * gain;
    }
}

void engineHum(Synth& sy, float baseFreq) {
    const float len = sy.seconds();
    // Whole numbers of cycles in the clip, so that it loops without a seam.
    const float cycles = std::max(1.0f, std::round(baseFreq * len));
    const float f = cycles / len;
    const std::array<float, 6> amp = {1.0f, 0.65f, 0.45f, 0.3f, 0.18f, 0.1f};
    std::array<float, 6> phase{};
    for (float& p : phase) p = std::uniform_real_distribution<float>(0, 1)(sy.rng);
    // A rasp of many partials at whole multiples of 1 / length: noise-like, yet seamless.
    struct Partial {
        float freq, phase, amp;
    };
    std::vector<Partial> rasp;
    for (int k = 0; k < 48; ++k) {
        const float fr = std::round(std::uniform_real_distribution<float>(180, 900)(sy.rng) * len) / len;
        rasp.push_back({fr, std::uniform_real_distribution<float>(0, 1)(sy.rng), 0.02f});
    }
    const float wobble = std::max(1.0f, std::round(6 * len)) / len;
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        float v = 0;
        for (size_t h = 0; h < amp.size(); ++h) v += amp[h] * std::sin(kTau * (f * float(h + 1) * t + phase[h]));
        float r = 0;
        for (auto& p : rasp) r += p.amp * std::sin(kTau * (p.freq * t + p.phase));
        sy.s[i] = v * (0.85f + 0.15f * std::sin(kTau * wobble * t)) + r;
    }
}

void clickSound(Synth& sy) {
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        sy.s[i] = sy.noise() * std::exp(-t / 0.004f) * 0.5f + std::sin(kTau * 2400 * t) * std::exp(-t / 0.012f) * 0.7f;
    }
}

void beepSound(Synth& sy, float freq) {
    const float len = sy.seconds();
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        sy.s[i] = (std::sin(kTau * freq * t) + 0.2f * std::sin(kTau * 2 * freq * t)) * envelope(t, len, 0.005f, 0.03f);
    }
}

void hornSound(Synth& sy) {
    const float len = sy.seconds();
    float low = 0;
    const float a = lowpassCoef(2800, sy.rate);
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        const float v = softSquare(370 * t, 9) + softSquare(466 * t, 9);
        low += a * (v - low);
        sy.s[i] = low * envelope(t, len, 0.015f, 0.06f);
    }
}

void crashSound(Synth& sy) {
    float low = 0;
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        const float cutoff = 500 + 5500 * std::exp(-t / 0.12f);
        low += lowpassCoef(cutoff, sy.rate) * (sy.noise() - low);
        float v = low * std::exp(-t / 0.18f) * 1.6f;
        v += std::sin(kTau * 55 * t) * std::exp(-t / 0.08f) * 0.9f;
        for (float f : {523.0f, 1187.0f, 1931.0f, 2797.0f}) v += std::sin(kTau * f * t) * std::exp(-t / 0.3f) * 0.12f;
        if (t > 0.12f) v += low * std::exp(-(t - 0.12f) / 0.1f) * 0.8f; // the second crunch
        sy.s[i] = v * envelope(t, sy.seconds(), 0.001f, 0.05f);
    }
}

void explosionSound(Synth& sy) {
    float low = 0, phase = 0;
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        const float cutoff = 150 + 1850 * std::exp(-t / 0.25f);
        low += lowpassCoef(cutoff, sy.rate) * (sy.noise() - low);
        phase += (30 + 60 * std::exp(-t / 0.2f)) / sy.rate;
        const float v = low * 2.2f * std::exp(-t / 0.45f) + std::sin(kTau * phase) * std::exp(-t / 0.35f);
        sy.s[i] = v * envelope(t, sy.seconds(), 0.004f, 0.2f);
    }
}

void levelCompleteSound(Synth& sy) {
    const std::array<float, 4> notes = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (size_t n = 0; n < notes.size(); ++n) addNote(sy, 0.12f * float(n), 0.3f, notes[n], 0.5f, 0, 0.2f);
    const float chordStart = 0.55f, chordLen = sy.seconds() - chordStart;
    for (float f : notes) addNote(sy, chordStart, chordLen, f, 0.3f, 0, 0.5f);
    addNote(sy, chordStart, chordLen, 261.63f, 0.3f, 2, 0.6f);
}

void levelFailedSound(Synth& sy) {
    const std::array<float, 4> notes = {392.0f, 369.99f, 349.23f, 329.63f};
    for (size_t n = 0; n < 3; ++n) addNote(sy, 0.35f * float(n), 0.33f, notes[n], 0.5f, 1);
    const float start = 1.05f, len = sy.seconds() - start;
    const int from = static_cast<int>(start * sy.rate);
    float phase = 0;
    for (size_t i = static_cast<size_t>(std::max(0, from)); i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate - start;
        phase += notes[3] * (1 + 0.012f * std::sin(kTau * 5 * t)) / sy.rate;
        sy.s[i] += softSquare(phase, 5) * 0.5f * envelope(t, len, 0.005f, 0.25f);
    }
}

void musicLoop(Synth& sy) {
    // 120 beats a minute, four bars of A minor, F, C, G; everything ends inside the loop.
    const float beat = sy.seconds() / 16;
    const std::array<float, 4> roots = {110.0f, 87.31f, 130.81f, 98.0f};
    const std::array<std::array<float, 3>, 4> chords = {{{440.0f, 523.25f, 659.25f},
                                                         {349.23f, 440.0f, 523.25f},
                                                         {392.0f, 523.25f, 659.25f},
                                                         {392.0f, 493.88f, 587.33f}}};
    const std::array<int, 8> arp = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = bar * 4 * beat;
        for (int e = 0; e < 8; ++e) // bass in eighths, root and octave
            addNote(sy, b0 + e * beat / 2, beat / 2, roots[static_cast<size_t>(bar)] * (e % 2 ? 2.0f : 1.0f), 0.55f, 0, 0.35f);
        for (int s = 0; s < 16; ++s) // arpeggio in sixteenths
            addNote(sy, b0 + s * beat / 4, beat / 4, chords[static_cast<size_t>(bar)][static_cast<size_t>(arp[static_cast<size_t>(s % 8)])],
                    0.16f, 1, 0.08f);
        for (int q = 0; q < 4; ++q) {
            if (q % 2 == 0) addKick(sy, b0 + q * beat, 0.9f);
            else {
                addNoiseBurst(sy, b0 + q * beat, 0.18f, 0.06f, 0.35f, 900);
                addNote(sy, b0 + q * beat, 0.12f, 190, 0.25f, 2, 0.04f);
            }
            addNoiseBurst(sy, b0 + q * beat + beat / 2, 0.05f, 0.012f, 0.2f, 6000);
        }
    }
}

const std::vector<std::string>& clipKinds() {
    static const std::vector<std::string> k = {"engine", "click", "beep", "horn", "crash", "explosion",
                                               "levelComplete", "levelFailed", "music", "tone"};
    return k;
}

void makeSound(Synth& sy, const std::string& kind, const json& r) {
    if (kind == "engine") engineHum(sy, numParam(r, "frequency", 46, 5, 2000) * numParam(r, "pitch", 1, 0.05f, 20));
    else if (kind == "click") clickSound(sy);
    else if (kind == "beep") beepSound(sy, numParam(r, "frequency", 880, 20, 20000));
    else if (kind == "horn") hornSound(sy);
    else if (kind == "crash") crashSound(sy);
    else if (kind == "explosion") explosionSound(sy);
    else if (kind == "levelComplete") levelCompleteSound(sy);
    else if (kind == "levelFailed") levelFailedSound(sy);
    else if (kind == "music") musicLoop(sy);
    else if (kind == "tone") {
        const float f = numParam(r, "frequency", 440, 1, 20000);
        const std::string shape = strParam(r, "wave", "sine");
        if (shape != "sine" && shape != "square" && shape != "saw" && shape != "triangle" && shape != "noise")
            throw RecipeError("\"wave\": expected sine, square, saw, triangle or noise, found \"" + shape + "\"");
        const float attack = numParam(r, "attack", 0.005f, 0, 60), release = numParam(r, "release", 0.05f, 0, 60);
        for (size_t i = 0; i < sy.s.size(); ++i) {
            const float t = float(i) / sy.rate;
            sy.s[i] = wave(shape, f * t, sy) * envelope(t, sy.seconds(), attack, release);
        }
    } else {
        throw RecipeError("\"kind\": expected one of " + joined(clipKinds()) + ", found \"" + kind + "\"");
    }
}

void normalise(std::vector<float>& s, float peakWanted) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 1e-6f) return;
    const float g = peakWanted / peak;
    for (float& v : s) v *= g;
}

} // namespace

const std::vector<std::string>& ProceduralAssets::builtinTextures() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"white",  "checker", "circle",   "particle",  "button",  "panel",    "ring",
                                      "arrowLeft", "arrowRight", "arrowUp", "arrowDown", "star", "road", "grass",
                                      "icon",   "asphalt", "concrete", "brick",    "windows", "kerb",     "crossing",
                                      "bark",   "leaves"};
        for (std::string s : padShapeNames()) {
            s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
            n.push_back("icon" + s);
        }
        return n;
    }();
    return names;
}

const std::vector<std::string>& ProceduralAssets::padShapes() { return padShapeNames(); }

const std::vector<std::string>& ProceduralAssets::builtinClips() {
    static const std::vector<std::string> names = {"engine", "click", "beep", "horn", "crash", "explosion",
                                                   "levelComplete", "levelFailed", "music"};
    return names;
}

void ProceduralAssets::addBuiltins(Resources& res) {
    auto tex = [&](const std::string& name, int w, int h, json recipe) {
        if (!res.texture(name)) res.addTexture({name, w, h, std::move(recipe)});
    };
    tex("white", 4, 4, {{"kind", "solid"}});
    tex("checker", 64, 64, {{"kind", "checker"}});
    tex("circle", 64, 64, {{"kind", "circle"}});
    tex("particle", 32, 32, {{"kind", "circle"}, {"softness", 1.0}});
    tex("button", 64, 64, {{"kind", "roundedRect"}, {"radius", 0.3}, {"border", 0.05}, {"slice", 22},
                           {"color", {0.97, 0.97, 0.97}}, {"borderColor", {0.55, 0.58, 0.62}}});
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
    tex("concrete", 128, 128, {{"kind", "concrete"}, {"world", 4}});
    tex("brick", 128, 128, {{"kind", "brick"}, {"world", 2}});
    tex("windows", 128, 128, {{"kind", "windows"}, {"world", 7}});
    tex("kerb", 64, 64, {{"kind", "kerb"}, {"world", 2}});
    tex("crossing", 128, 128, {{"kind", "crossing"}});
    tex("bark", 64, 64, {{"kind", "bark"}, {"world", 1.5}});
    tex("leaves", 64, 64, {{"kind", "leaves"}, {"world", 2}});
    for (const std::string& shape : padShapeNames()) {
        std::string name = "icon" + shape;
        name[4] = char(std::toupper(static_cast<unsigned char>(name[4])));
        tex(name, 96, 96, {{"kind", "pad"}, {"shape", shape}});
    }

    auto clip = [&](const std::string& name, float length, json recipe) {
        if (!res.clip(name)) res.addClip({name, length, std::move(recipe)});
    };
    clip("engine", 1.0f, {{"kind", "engine"}, {"volume", 0.55}});
    clip("click", 0.06f, {{"kind", "click"}});
    clip("beep", 0.2f, {{"kind", "beep"}});
    clip("horn", 0.6f, {{"kind", "horn"}});
    clip("crash", 0.9f, {{"kind", "crash"}});
    clip("explosion", 1.6f, {{"kind", "explosion"}});
    clip("levelComplete", 1.8f, {{"kind", "levelComplete"}});
    clip("levelFailed", 1.8f, {{"kind", "levelFailed"}});
    clip("music", 8.0f, {{"kind", "music"}, {"volume", 0.5}});
}

Image ProceduralAssets::makeTexture(const Texture& t, std::string* problem) {
    auto fallback = [&](const std::string& why) {
        if (problem) *problem = "texture \"" + t.name + "\": " + why;
        Image img(std::clamp(t.width, 1, 64), std::clamp(t.height, 1, 64));
        fillAll(img, [&](float u, float v) {
            return (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 ? Color{1, 0, 1, 1} : Color{0.1f, 0.1f, 0.1f, 1};
        });
        return img;
    };
    if (problem) problem->clear();
    if (t.width < 1 || t.height < 1 || t.width > 4096 || t.height > 4096)
        return fallback("width and height must be 1 to 4096, found " + std::to_string(t.width) + " × " + std::to_string(t.height));
    if (!t.recipe.is_null() && !t.recipe.is_object()) return fallback("expected a recipe object, found " + shown(t.recipe));
    try {
        const std::string kind = kindOf(t.recipe, t.name, textureKinds());
        if (kind.empty()) return fallback("no \"kind\" (one of " + joined(textureKinds()) + ")");
        Image img(t.width, t.height);
        makePicture(img, kind, t.recipe, hashName(t.name));
        return img;
    } catch (const RecipeError& e) {
        return fallback(e.what());
    }
}

std::vector<float> ProceduralAssets::makeClip(const SoundClip& c, int sampleRate, std::string* problem) {
    if (problem) problem->clear();
    const int rate = std::clamp(sampleRate, 1000, 384000);
    const float length = std::isfinite(c.length) ? std::clamp(c.length, 0.0f, 600.0f) : 0.0f;
    Synth sy{std::vector<float>(static_cast<size_t>(std::max(1L, std::lround(double(length) * rate))), 0.0f), rate,
             std::mt19937(hashName(c.name))};
    try {
        if (!c.recipe.is_null() && !c.recipe.is_object()) throw RecipeError("expected a recipe object, found " + shown(c.recipe));
        const std::string kind = kindOf(c.recipe, c.name, clipKinds());
        if (kind.empty()) throw RecipeError("no \"kind\" (one of " + joined(clipKinds()) + ")");
        makeSound(sy, kind, c.recipe);
        normalise(sy.s, 0.9f * numParam(c.recipe, "volume", 0.8f, 0, 1));
    } catch (const RecipeError& e) {
        if (problem) *problem = "sound \"" + c.name + "\": " + e.what();
        std::fill(sy.s.begin(), sy.s.end(), 0.0f);
        beepSound(sy, 660);
        normalise(sy.s, 0.2f);
    }
    for (float& v : sy.s) v = std::clamp(v, -1.0f, 1.0f);
    return sy.s;
}

} // namespace sc
