// Small resolution-independent painter: shapes are signed distance functions
// in design units, mapped onto a picture by a view, so one character design
// serves a 42 x 28 cell and a 140 x 198 poster alike.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/assetgen.h"

namespace assetgen {

constexpr float PI = 3.14159265358979f;

// Negative inside, positive outside, roughly in design units.
using sdf = std::function<float(float, float)>;
// Colour index for a pixel inside a shape, given design and pixel coordinates.
using shader = std::function<int(float x, float y, int px, int py)>;

struct view {
    picture* pic;
    float ox, oy;        // pixel position of the design origin
    float sx, sy;        // pixels per design unit
    float angle = 0.0f;  // design rotated by this about the origin
    bool mirror = false;

    void to_design(float px, float py, float& x, float& y) const {
        float dx = (px - ox) / sx;
        float dy = (py - oy) / sy;
        float c = std::cos(angle), s = std::sin(angle);
        x = c * dx + s * dy;
        y = -s * dx + c * dy;
        if (mirror) x = -x;
    }
    float unit_px() const { return 1.0f / std::min(sx, sy); }
};

// 4 x 4 ordered dither threshold in [-0.5, 0.5).
inline float bayer(int px, int py) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (float(m[py & 3][px & 3]) + 0.5f) / 16.0f - 0.5f;
}

// t in [0, 1] to an entry of the ramp, dithered between neighbours.
inline int shade(ramp r, float t, int px, int py) {
    float f = t * float(r.count - 1) + bayer(px, py);
    int i = int(std::floor(f + 0.5f));
    return r.first + std::clamp(i, 0, r.count - 1);
}

// Light from the upper left, a little in front.
inline float lambert(float nx, float ny, float nz) {
    const float lx = -0.48f, ly = -0.62f, lz = 0.62f;
    return std::max(0.0f, nx * lx + ny * ly + nz * lz);
}

// Brightness of a lit ellipsoid at (u, v), both in [-1, 1] across it.
inline float ball_light(float u, float v) {
    float nz = std::sqrt(std::max(0.0f, 1.0f - u * u - v * v));
    return 0.22f + 0.78f * lambert(u, v, nz);
}

// Fills the shape; pixels just outside it (within outline_px) get the
// outline colour when outline >= 0.
inline void paint(const view& v, const sdf& shape, const shader& colour, int outline = PAL_OUTLINE,
                  float outline_px = 1.0f) {
    float band = outline_px * v.unit_px();
    for (int py = 0; py < v.pic->height; ++py) {
        for (int px = 0; px < v.pic->width; ++px) {
            float x, y;
            v.to_design(float(px) + 0.5f, float(py) + 0.5f, x, y);
            float d = shape(x, y);
            if (d <= 0.0f) {
                int c = colour(x, y, px, py);
                if (c >= 0) v.pic->at(px, py) = uint8_t(c);
            } else if (outline >= 0 && d < band) {
                v.pic->at(px, py) = uint8_t(outline);
            }
        }
    }
}

inline shader flat(int index) {
    return [index](float, float, int, int) { return index; };
}

// ---- Shapes ----------------------------------------------------------------

inline sdf ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float u = (x - cx) / rx, w = (y - cy) / ry;
        return (std::sqrt(u * u + w * w) - 1.0f) * std::min(rx, ry);
    };
}

// An ellipse whose rim ripples `bumps` times around: fur.
inline sdf furry(float cx, float cy, float rx, float ry, int bumps, float depth, float phase = 0.0f) {
    return [=](float x, float y) {
        float u = (x - cx) / rx, w = (y - cy) / ry;
        float a = std::atan2(w, u);
        float rim = 1.0f + depth * (std::abs(std::sin(float(bumps) * 0.5f * a + phase)) - 0.6f);
        return (std::sqrt(u * u + w * w) - rim) * std::min(rx, ry);
    };
}

inline float segment_distance(float x, float y, float ax, float ay, float bx, float by, float* t_out = nullptr) {
    float dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0.0f ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    if (t_out) *t_out = t;
    float ex = x - (ax + t * dx), ey = y - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

inline sdf capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) { return segment_distance(x, y, ax, ay, bx, by) - r; };
}

// Any simple polygon (points in order).
inline sdf polygon(std::vector<std::pair<float, float>> pts) {
    return [pts](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        size_t n = pts.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            auto [ax, ay] = pts[i];
            auto [bx, by] = pts[j];
            d = std::min(d, segment_distance(x, y, ax, ay, bx, by));
            if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
        }
        return inside ? -d : d;
    };
}

inline sdf join(sdf a, sdf b) {
    return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
inline sdf cut(sdf a, sdf b) {
    return [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
inline sdf clip(sdf a, sdf b) {
    return [a, b](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

// ---- Noise -----------------------------------------------------------------

// Smooth lattice noise in [0, 1]; the lattice repeats every `period_y` cells
// in y (0 = no repeat), so scrolling animations can loop.
inline float value_noise(float x, float y, int seed, int period_y = 0) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    auto cell = [&](int cx, int cy) {
        if (period_y > 0) cy = ((cy % period_y) + period_y) % period_y;
        return float(hash3(cx, cy, seed) & 0xFFFF) / 65535.0f;
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = cell(xi, yi) + (cell(xi + 1, yi) - cell(xi, yi)) * sx;
    float b = cell(xi, yi + 1) + (cell(xi + 1, yi + 1) - cell(xi, yi + 1)) * sx;
    return a + (b - a) * sy;
}

}  // namespace assetgen
