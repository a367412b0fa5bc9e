// The pictures: Grumbo in all its states, the missile and its burst, the
// crosshair, the title fires, the waving Grumbo, the logo and the play field.
#include <array>

#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

// ---- Grumbo ----------------------------------------------------------------

enum class eyes { open, wide, closed, crossed, wink };
enum class mouth { grin, shout, wobble, none };

// One pose of the fur ball. Design units: the body is about 2 wide, y down.
struct grumbo_pose {
    float rx = 1.0f, ry = 0.85f;  // body radii
    float body_y = 0.0f;          // body centre, moved down when squashed
    float arm_l = -2.4f;          // arm directions (radians, y down)
    float arm_r = -0.74f;
    float arm_len = 0.55f;
    float swing_l = 0.0f, swing_r = 0.0f;  // feet swing sideways
    float leg_len = 0.38f;
    float limbs = 1.0f;     // 0 = no arms or legs, 1 = full
    float features = 1.0f;  // size of eyes and mouth
    float horns = 1.0f;
    eyes eye = eyes::open;
    mouth mo = mouth::grin;
    float look_x = 0.0f, look_y = 0.25f;
    float fur_phase = 0.0f;
    int droplets = 0;       // splashes flying off a splat
    float droplet_spread = 0.0f;
};

// Measures the lighting on the given ellipse, not on the shape being filled, adds lift, clamps the
// sum to 0..1 and looks it up in the purple ramp; a positive lift brightens (the belly uses 0.28)
// and a negative one darkens (limbs use -0.1 and -0.15).
int fur_colour(float x, float y, int px, int py, float cx, float cy, float rx, float ry, float lift) {
    float t = ball_light((x - cx) / rx, (y - cy) / ry) + lift;
    return shade(RAMP_PURPLE, std::clamp(t, 0.0f, 1.0f), px, py);
}

// Paints back to front: legs, horns and arms first, then the body over their roots, then belly,
// splashes, eyes, brows and mouth, so each later shape lands on top of the earlier ones.
void paint_grumbo(const view& v, const grumbo_pose& p) {
    const float cy = p.body_y;
    // Outline width follows the smaller view scale: the 10.4-unit sprite cells give 10.4 / 22 ≈
    // 0.47, raised to the floor of 1, while the title view's 38 gives about 1.73.
    const float outline = std::max(1.0f, std::min(v.sx, v.sy) / 22.0f);
    const float limb_r = 0.13f;

    // Legs and feet, behind the body.
    if (p.limbs > 0.05f) {
        // side runs -1 then +1, so every offset multiplied by side mirrors the left limb into the
        // right one.
        for (int side = -1; side <= 1; side += 2) {
            float hip_x = 0.38f * float(side) * p.rx;
            float hip_y = cy + p.ry * 0.7f;
            float swing = side < 0 ? p.swing_l : p.swing_r;
            // The foot hangs leg_len below the hip (y grows downward) and moves sideways by that
            // side's swing; limbs scales the length, so a 0 pose has no legs at all.
            float fx = hip_x + swing, fy = hip_y + p.leg_len * p.limbs;
            // The foot ellipse is pushed 0.07 outward, so the toes point away from the body.
            sdf leg = join(capsule(hip_x, hip_y, fx, fy, limb_r * p.limbs),
                           ellipse(fx + 0.07f * float(side), fy + 0.02f, 0.23f * p.limbs, 0.12f * p.limbs));
            paint(v, leg, [&](float x, float y, int px, int py) {
                return fur_colour(x, y, px, py, fx, fy - 0.1f, 0.3f, 0.3f, -0.15f);
            }, PAL_OUTLINE, outline);
        }
    }
    // Horns, rooted under the fur.
    if (p.horns > 0.05f) {
        for (int side = -1; side <= 1; side += 2) {
            // Each horn base sits 0.78 ry above the body centre, where the fur will cover it.
            float bx = 0.45f * float(side) * p.rx, by = cy - p.ry * 0.78f;
            float h = 0.42f * p.horns;
            // Two base corners and a tip that leans outward by 0.17 * side, all shrinking with
            // horns.
            sdf horn = polygon({{bx - 0.16f * p.horns, by + 0.1f},
                                {bx + 0.16f * p.horns, by + 0.1f},
                                {bx + 0.17f * float(side) * p.horns, by - h}});
            paint(v, horn, [&](float x, float, int px, int py) {
                // (x - bx) * side grows toward the outer edge, so each horn is brightest on the
                // side facing the middle.
                return shade(RAMP_GOLD, 0.75f - 0.5f * (x - bx) * float(side), px, py);
            }, PAL_OUTLINE, outline);
        }
    }
    // Arms, behind the body's rim.
    if (p.limbs > 0.05f) {
        for (int side = -1; side <= 1; side += 2) {
            float a = side < 0 ? p.arm_l : p.arm_r;
            // The shoulder sits just below the body centre at 0.78 rx. With y down, a negative
            // angle points upward: the default -2.4 raises the left arm up and out, and -0.74
            // raises the right one.
            float sx = 0.78f * float(side) * p.rx, sy = cy + 0.05f;
            float len = p.arm_len * p.limbs;
            float hx = sx + std::cos(a) * len, hy = sy + std::sin(a) * len;
            sdf arm = join(capsule(sx, sy, hx, hy, limb_r * p.limbs), ellipse(hx, hy, 0.17f * p.limbs, 0.17f * p.limbs));
            paint(v, arm, [&](float x, float y, int px, int py) {
                return fur_colour(x, y, px, py, hx, hy, 0.35f, 0.35f, -0.1f);
            }, PAL_OUTLINE, outline);
        }
    }
    // The fur ball.
    sdf body = furry(0.0f, cy, p.rx, p.ry, 14, 0.08f, p.fur_phase);
    // The body goes over legs, horns and arms, hiding where they join it.
    paint(v, body, [&](float x, float y, int px, int py) {
        return fur_colour(x, y, px, py, 0.0f, cy, p.rx, p.ry, 0.0f);
    }, PAL_OUTLINE, outline);
    // Lighter belly.
    float f = p.features;
    // The belly reuses the body's lighting with a 0.28 lift, so its shading matches the fur around
    // it.
    paint(v, ellipse(0.0f, cy + p.ry * 0.42f, p.rx * 0.55f, p.ry * 0.38f), [&](float x, float y, int px, int py) {
        return fur_colour(x, y, px, py, 0.0f, cy, p.rx, p.ry, 0.28f);
    }, -1);
    // Splashes around a splat.
    for (int i = 0; i < p.droplets; ++i) {
        // Even i go left and odd i go right. i / 2 picks the ring: each ring sits 0.16 further out
        // and has a radius 0.02 smaller. (i * 7) % 3 gives heights 0, 1, 2, 0, 1, 2. For example,
        // i = 5 lands on the right in ring 2 with r = 0.08.
        float side = (i % 2) ? 1.0f : -1.0f;
        float dx = side * (p.rx + 0.12f + 0.16f * float(i / 2)) * (0.7f + p.droplet_spread);
        float dy = cy - 0.15f - 0.35f * float((i * 7) % 3) * p.droplet_spread;
        float r = 0.12f - 0.02f * float(i / 2);
        paint(v, ellipse(dx, dy, r, r * 0.85f), [&](float x, float y, int px, int py) {
            return fur_colour(x, y, px, py, dx, dy, r, r, 0.1f);
        }, PAL_OUTLINE, outline);
    }
    // A pose with no features (the tumbling piece stage) stops here, without eyes, brows or mouth.
    if (f < 0.05f) return;

    // Eyes.
    float ey = cy - p.ry * 0.28f;
    // ery shrinks once ry drops below 0.6, so squashed bodies get flatter eyes: at ry 0.25 the
    // height is scaled by about 0.42.
    float erx = 0.25f * f, ery = 0.3f * f * std::min(1.0f, p.ry / 0.6f);
    for (int side = -1; side <= 1; side += 2) {
        // Eye spacing is capped at rx 1.2, so the eyes of a wide splat stay close together.
        float ex = 0.36f * float(side) * std::min(p.rx, 1.2f);
        eyes kind = p.eye;
        // A wink closes the eye on the positive side and leaves the other one open.
        if (kind == eyes::wink) kind = side > 0 ? eyes::closed : eyes::open;
        if (kind == eyes::closed) {
            paint(v, capsule(ex - erx, ey + 0.05f, ex + erx, ey + 0.05f, 0.05f * f), flat(PAL_OUTLINE), -1);
            continue;
        }
        if (kind == eyes::crossed) {
            float r = erx * 0.8f;
            // Two crossing capsules draw an X of half-size 0.8 erx.
            paint(v, join(capsule(ex - r, ey - r, ex + r, ey + r, 0.055f * f), capsule(ex - r, ey + r, ex + r, ey - r, 0.055f * f)),
                  flat(PAL_OUTLINE), -1);
            continue;
        }
        // Wide eyes grow by 1.18 while their pupils shrink to 0.38 erx, which reads as alarm.
        float s = kind == eyes::wide ? 1.18f : 1.0f;
        paint(v, ellipse(ex, ey, erx * s, ery * s), [&](float x, float y, int px, int py) {
            return shade(RAMP_GREY, 0.55f + 0.45f * ball_light((x - ex) / (erx * s), (y - ey) / (ery * s)), px, py);
        }, PAL_OUTLINE, outline);
        // look_x and look_y move the pupil by up to 0.45 of the eye radii, so values in -1..1 keep
        // it inside the white.
        float pxp = ex + p.look_x * erx * 0.45f, pyp = ey + p.look_y * ery * 0.45f;
        float pr = erx * (kind == eyes::wide ? 0.38f : 0.5f);
        paint(v, ellipse(pxp, pyp, pr, pr * 1.15f), flat(PAL_OUTLINE), -1);
        // A small white glint up and to the left of each pupil.
        paint(v, ellipse(pxp - pr * 0.35f, pyp - pr * 0.4f, pr * 0.32f, pr * 0.32f), flat(PAL_WHITE), -1);
    }
    // Mischievous brows over open eyes, where there are pixels enough.
    if ((p.eye == eyes::open || p.eye == eyes::wink) && std::min(v.sx, v.sy) > 20.0f) {
        for (int side = -1; side <= 1; side += 2) {
            float ex = 0.36f * float(side) * std::min(p.rx, 1.2f);
            // The end nearer the middle is drawn 0.12 f higher than the outer end on both sides.
            paint(v, capsule(ex - 0.2f * float(side) * f, ey - ery - 0.14f * f, ex + 0.2f * float(side) * f, ey - ery - 0.02f * f, 0.06f * f),
                  flat(PAL_OUTLINE), -1);
        }
    }
    // Mouth.
    float my = cy + p.ry * 0.3f;
    if (p.mo == mouth::grin) {
        float w = 0.5f * f * std::min(p.rx, 1.3f);
        // The grin is built from two ellipses, the second wider and centred 0.15 f higher; their
        // combined shape is what gets filled.
        sdf m = cut(ellipse(0.0f, my - 0.05f * f, w, 0.32f * f), ellipse(0.0f, my - 0.2f * f, w * 1.1f, 0.25f * f));
        paint(v, m, [&](float x, float y, int px, int py) {
            // Pink only in the lower middle of the mouth, as a tongue; the rest is dark red.
            if (y > my + 0.12f * f && std::abs(x) < w * 0.4f) return shade(RAMP_PINK, 0.55f, px, py);
            return shade(RAMP_RED, 0.15f, px, py);
        }, PAL_OUTLINE, outline);
        // Two teeth.
        for (int side = -1; side <= 1; side += 2) {
            // The teeth hang as downward triangles at ±0.2 of the mouth width.
            float tx = 0.2f * float(side) * w;
            paint(v, polygon({{tx - 0.08f * f, my + 0.03f * f}, {tx + 0.08f * f, my + 0.03f * f}, {tx, my + 0.17f * f}}),
                  flat(PAL_WHITE), -1);
        }
    } else if (p.mo == mouth::shout) {
        paint(v, ellipse(0.0f, my + 0.04f * f, 0.2f * f, 0.22f * f), [&](float x, float y, int px, int py) {
            if (y > my + 0.12f * f) return shade(RAMP_PINK, 0.45f + 0.1f * x, px, py);
            return shade(RAMP_RED, 0.1f, px, py);
        }, PAL_OUTLINE, outline);
    } else if (p.mo == mouth::wobble) {
        float w = 0.4f * f * std::min(p.rx, 1.3f);
        // A custom distance: 1 (outside) beyond the half-width w, otherwise the distance to a sine
        // line minus a half-thickness of 0.045 f. sin(x / w * 3π) over -w..w covers 6π, so the
        // wobble has three full waves.
        paint(v, [=](float x, float y) {
            if (std::abs(x) > w) return 1.0f;
            return std::abs(y - (my + 0.06f * std::sin(x / w * 3.0f * PI))) - 0.045f * f;
        }, flat(PAL_OUTLINE), -1);
    }
}

// A torn-off tuft of Grumbo: one eye and a horn, so the spin reads.
void paint_piece(const view& v, float size, float angle, float eye_open) {
    // Copying the view and setting its angle makes every shape of the piece use the same spin.
    view r = v;
    r.angle = angle;
    const float outline = std::max(1.0f, std::min(v.sx, v.sy) / 22.0f);
    float s = size;
    sdf horn = polygon({{-0.12f * s, -0.3f * s}, {0.14f * s, -0.3f * s}, {0.05f * s, -0.78f * s}});
    paint(r, horn, [&](float x, float, int px, int py) { return shade(RAMP_GOLD, 0.7f - x, px, py); }, PAL_OUTLINE, outline);
    paint(r, furry(0.0f, 0.0f, 0.5f * s, 0.42f * s, 9, 0.12f), [&](float x, float y, int px, int py) {
        // Lit from the screen's upper left whatever the spin.
        float c = std::cos(angle), sn = std::sin(angle);
        // The local coordinates are rotated by angle before lighting, so the highlight stays in
        // one screen direction in every tumble frame.
        float ux = c * x - sn * y, uy = sn * x + c * y;
        return fur_colour(ux, uy, px, py, 0.0f, 0.0f, 0.5f * s, 0.42f * s, 0.0f);
    }, PAL_OUTLINE, outline);
    paint(r, capsule(0.4f * s, 0.15f * s, 0.66f * s, 0.3f * s, 0.09f * s), [&](float x, float y, int px, int py) {
        return fur_colour(x, y, px, py, 0.55f * s, 0.2f * s, 0.3f * s, 0.3f * s, -0.1f);
    }, PAL_OUTLINE, outline);
    if (eye_open > 0.0f) {
        float er = 0.2f * s;
        // The eye white uses the second-to-last grey ramp entry, just below the brightest.
        paint(r, ellipse(-0.08f * s, -0.02f * s, er, er * 1.1f), flat(RAMP_GREY.first + RAMP_GREY.count - 2), PAL_OUTLINE, outline);
        paint(r, ellipse(-0.05f * s, 0.02f * s, er * 0.5f, er * 0.55f), flat(PAL_OUTLINE), -1);
    }
}

// Frames are returned in call order, and that order is the sheet's cell index: 0-3 falling, 4-8
// squash, 9-13 tumble, 14-19 regrowth, 20 in all.
std::vector<picture> grumbo_frames() {
    std::vector<picture> frames;
    auto cell = [&](auto draw) {
        picture pic(42, 28);
        // Each 42 x 28 cell puts design (0, 0) at pixel (21, 14.8) with 10.4 pixels per unit, so
        // the default body, radius 1, spans about 21 pixels.
        view v{&pic, 21.0f, 14.8f, 10.4f, 10.4f};
        draw(v);
        frames.push_back(std::move(pic));
    };
    // 0-3: falling, limbs paddling.
    grumbo_pose base;
    cell([&](const view& v) { paint_grumbo(v, base); });
    grumbo_pose paddle = base;
    paddle.arm_l = -2.05f;
    paddle.arm_r = -0.25f;
    paddle.swing_l = -0.14f;
    paddle.swing_r = 0.1f;
    paddle.look_x = -0.8f;
    paddle.fur_phase = 0.6f;
    cell([&](const view& v) { paint_grumbo(v, paddle); });
    // The view is taken by value here, so setting mirror affects this frame only.
    cell([&](view v) {
        v.mirror = true;
        paint_grumbo(v, paddle);
    });
    grumbo_pose shout = base;
    shout.arm_l = -1.95f;
    shout.arm_r = -1.19f;
    shout.arm_len = 0.6f;
    shout.leg_len = 0.26f;
    shout.eye = eyes::wide;
    shout.mo = mouth::shout;
    shout.look_y = -0.2f;
    cell([&](const view& v) { paint_grumbo(v, shout); });

    // 4-8: knocked out, squashed flat into a splat.
    struct squash { float rx, ry, y, limbs, feat, horns; int drops; float spread; };
    // Each row gives rx, ry, body centre, limbs, features, horns, droplet count and spread. The
    // body bottom (centre + ry) moves only from 0.89 to 1.08, so the blob spreads on the ground
    // rather than sinking.
    const std::array<squash, 5> knocked{{{1.1f, 0.74f, 0.15f, 1.0f, 1.0f, 1.0f, 0, 0.0f},
                                         {1.3f, 0.55f, 0.4f, 0.8f, 0.9f, 0.8f, 2, 0.0f},
                                         {1.55f, 0.38f, 0.62f, 0.45f, 0.8f, 0.5f, 4, 0.3f},
                                         {1.75f, 0.25f, 0.8f, 0.15f, 0.7f, 0.25f, 6, 0.6f},
                                         {1.85f, 0.18f, 0.9f, 0.0f, 0.6f, 0.0f, 6, 0.9f}}};
    for (size_t i = 0; i < knocked.size(); ++i) {
        const squash& k = knocked[i];
        grumbo_pose s = base;
        s.rx = k.rx;
        s.ry = k.ry;
        s.body_y = k.y;
        s.limbs = k.limbs;
        s.features = k.feat;
        s.horns = k.horns;
        // Each step raises both arms 0.15 rad above horizontal, since a smaller sine points up
        // with y down: frame 8 has them 0.6 rad up.
        s.arm_l = -PI + 0.15f * float(i);
        s.arm_r = -0.15f * float(i);
        s.leg_len = 0.3f * k.limbs;
        s.eye = eyes::crossed;
        // Only the first squash frame shouts; the flatter ones get the wavy mouth.
        s.mo = i == 0 ? mouth::shout : mouth::wobble;
        s.droplets = k.drops;
        s.droplet_spread = k.spread;
        cell([&](const view& v) { paint_grumbo(v, s); });
    }
    // 9-13: the flung piece tumbling, a fifth of a turn per frame.
    for (int i = 0; i < 5; ++i) {
        // The angle steps by 2π / 5, so five frames make one full turn.
        cell([&](const view& v) { paint_piece(v, 1.0f, float(i) * 2.0f * PI / 5.0f, 1.0f); });
    }
    // 14-19: the piece grows limbs, eyes and horns back: frame 0 follows.
    for (int i = 1; i <= 6; ++i) {
        // t runs from 1/7 to 6/7 and never reaches 0 or 1. rx 0.5 and ry 0.42 at t = 0 match the
        // tumbling piece's body, and t = 1 would be the base pose, which frame 0 supplies.
        float t = float(i) / 7.0f;
        grumbo_pose g = base;
        g.rx = 0.5f + 0.5f * t;
        g.ry = 0.42f + 0.43f * t;
        g.body_y = 0.3f * (1.0f - t);
        g.limbs = t;
        g.horns = t;
        g.features = 0.45f + 0.55f * t;
        // Wide eyes for steps 1-2 and a shout for steps 1-3, then the normal face comes back.
        g.eye = i < 3 ? eyes::wide : eyes::open;
        g.mo = i < 4 ? mouth::shout : mouth::grin;
        cell([&](const view& v) { paint_grumbo(v, g); });
    }
    return frames;
}

// The title screen's big Grumbo, drawn narrow: the game stretches it 2.43
// times across and only 1.92 times down. Its lower rows fall below the
// screen's edge, so it stands on a mound.
std::vector<picture> wave_frames() {
    // Two frames differ only in the waving arm, the gaze, the wink and a fur phase shift, and are
    // meant to alternate.
    std::vector<picture> frames;
    for (int i = 0; i < 2; ++i) {
        picture pic(140, 198);
        // The mound.
        view m{&pic, 70.0f, 190.0f, 60.0f, 60.0f};
        paint(m, ellipse(0.0f, 0.0f, 1.05f, 1.0f), [](float x, float y, int px, int py) {
            // Brightness falls toward the lower right plus some speckle; the 0.6 clamp keeps the
            // mound in the darker part of the brown ramp.
            float t = 0.4f - 0.3f * y - 0.2f * x + 0.15f * value_noise(x * 9.0f, y * 9.0f, 7);
            return shade(RAMP_BROWN, std::clamp(t, 0.0f, 0.6f), px, py);
        }, PAL_OUTLINE, 2.0f);
        // 38 x 48 pixels per unit, stretched 2.43 and 1.92 times, give about 92 x 92 on screen, so
        // Grumbo looks round there.
        view v{&pic, 70.0f, 78.0f, 38.0f, 48.0f};
        grumbo_pose p;
        p.arm_len = 0.9f;
        // A positive angle points downward with y down: 2.2 rad sends the left arm down and out.
        p.arm_l = 2.2f;                      // hand on the hip side
        p.arm_r = i == 0 ? -1.1f : -0.6f;    // the wave, clear of the body
        p.look_x = i == 0 ? 0.0f : 0.4f;
        p.look_y = 0.1f;
        p.eye = i == 0 ? eyes::open : eyes::wink;
        p.leg_len = 0.42f;
        p.fur_phase = 0.3f * float(i);
        paint_grumbo(v, p);
        frames.push_back(std::move(pic));
    }
    return frames;
}

// The program's icon: the title's waving Grumbo drawn square, at any size,
// on a transparent ground (index 0).
picture icon_frame(int size) {
    picture pic(size, size);
    // The picture is 3.2 design units wide, enough for the 2-unit body plus arms and horns.
    const float unit = float(size) / 3.2f;
    view v{&pic, float(size) * 0.52f, float(size) * 0.49f, unit, unit};
    grumbo_pose p;
    p.arm_len = 0.9f;
    p.arm_l = 2.2f;
    p.arm_r = -1.1f;
    p.look_y = 0.1f;
    p.leg_len = 0.42f;
    paint_grumbo(v, p);
    return pic;
}

// ---- Fire ------------------------------------------------------------------

// Six frames that loop: the noise scrolls up exactly one lattice period.
std::vector<picture> fire_frames() {
    std::vector<picture> frames;
    const int period = 6;  // lattice cells in y before the noise repeats
    for (int f = 0; f < 6; ++f) {
        picture pic(84, 88);
        // The first noise layer scrolls period / 6 = 1 lattice unit per frame and the second
        // scrolls 2 units over a period of 12. After six frames both have moved one full period,
        // so frame 6 would equal frame 0.
        float scroll = float(f) * float(period) / 6.0f;
        for (int py = 0; py < 88; ++py) {
            for (int px = 0; px < 84; ++px) {
                float x = (float(px) + 0.5f - 42.0f) / 42.0f;  // -1 .. 1
                float y = (float(py) + 0.5f) / 88.0f;          // 0 top .. 1 bottom
                float n1 = value_noise(x * 4.0f + 11.0f, y * float(period) + scroll, 3, period);
                float n2 = value_noise(x * 8.0f + 5.0f, y * float(2 * period) + 2.0f * scroll, 4, 2 * period);
                float turb = 0.65f * n1 + 0.35f * n2;
                // A tongue: wide at the bed of the fire, narrowing to the top.
                float height = 1.0f - y;                       // 0 bottom .. 1 top
                // The half-width of the flame goes from 0.83 at the bed (height 0) to about 0.18
                // at the top (height 1).
                float width = 0.78f * std::pow(1.0f - height * 0.92f, 0.7f) + 0.05f;
                // The sway phase moves 2π / 6 per frame, one cycle per loop to match the noise,
                // and grows with height, so the base stays put.
                float sway = 0.12f * std::sin(height * 5.0f + float(f) * 2.0f * PI / 6.0f) * height;
                float across = std::abs(x - sway) / width;
                // A parabola across the tongue, cooling with height, plus turbulence that counts
                // more near the top, so the tip breaks into flickers.
                float heat = (1.0f - across * across) * (1.15f - height * 0.95f) + (turb - 0.5f) * 0.9f * (0.3f + height);
                // Rows from 72 down are left for the logs.
                if (py >= 72) heat = 0.0f;  // logs below
                // Pixels with heat at or below 0.12 are not written and keep the picture's initial
                // value.
                if (heat > 0.12f) {
                    // heat 0.12..0.92 maps to ramp positions 0.1..1.
                    float t = std::clamp((heat - 0.12f) * 1.25f, 0.0f, 1.0f);
                    pic.at(px, py) = uint8_t(shade(RAMP_FIRE, 0.1f + 0.9f * t, px, py));
                }
            }
        }
        // Two crossed logs under the flame, glowing where it touches them.
        view v{&pic, 42.0f, 78.0f, 10.0f, 10.0f};
        for (int side = -1; side <= 1; side += 2) {
            float s = float(side);
            // For side -1 and +1 the capsule's ends swap sides, giving two logs that cross at the
            // centre.
            paint(v, capsule(-3.4f * s, 0.55f, 3.2f * s, -0.2f, 0.55f), [&](float x, float y, int px, int py) {
                // The glow is strongest near the middle and on the upper half (y < 0), where the
                // flame touches. The noise threshold moves with the frame index, so the embers
                // flicker.
                float glow = std::max(0.0f, 0.6f - std::abs(x) * 0.22f) * (y < 0.0f ? 1.0f : 0.4f);
                float t = 0.35f - 0.25f * y + 0.1f * value_noise(x * 3.0f, y * 6.0f, 9);
                if (glow > 0.3f + 0.15f * value_noise(x * 2.0f + float(f), y * 4.0f, 10)) return shade(RAMP_FIRE, 0.35f + glow * 0.4f, px, py);
                return shade(RAMP_BROWN, t, px, py);
            }, PAL_OUTLINE, 1.0f);
        }
        frames.push_back(std::move(pic));
    }
    return frames;
}

// ---- Missile and burst -----------------------------------------------------

picture missile_frame() {
    picture pic(42, 36);
    // One unit is one pixel, so the coordinates below are pixel offsets from the cell centre.
    view v{&pic, 21.0f, 18.0f, 1.0f, 1.0f};  // pixel units
    // Tail fins (top), then the body, nose down.
    for (int side = -1; side <= 1; side += 2) {
        float s = float(side);
        // Each fin is a four-point polygon from the tail out to x = ±8.5, painted before the body
        // so the body covers its root.
        paint(v, polygon({{0.0f, -10.0f}, {8.5f * s, -17.0f}, {8.5f * s, -11.0f}, {3.0f * s, -2.0f}}), [&](float x, float y, int px, int py) {
            return shade(RAMP_RED, 0.55f - 0.04f * x * s - 0.02f * y, px, py);
        }, PAL_OUTLINE);
    }
    // A 5-radius capsule from y -14 to 8 plus a triangular nose reaching y 16.5, nose down.
    sdf body = join(capsule(0.0f, -14.0f, 0.0f, 8.0f, 5.0f), polygon({{-5.0f, 6.0f}, {5.0f, 6.0f}, {0.0f, 16.5f}}));
    paint(v, body, [&](float x, float y, int px, int py) {
        float u = x / 5.0f;
        // The body is treated as a cylinder: the surface normal across is (u, 0, √(1 - u²)), so it
        // is darkest at the sides.
        float t = 0.2f + 0.8f * lambert(u, 0.0f, std::sqrt(std::max(0.0f, 1.0f - u * u)));
        if (y > 8.0f) return shade(RAMP_RED, t, px, py);          // warhead
        if (y > 1.0f && y < 4.5f) {                                // hazard band
            // Stripes alternate every 2.5 units along x + y, so they run diagonally: gold on odd
            // bands, outline colour on even ones.
            bool stripe = (int(std::floor((x + y + 40.0f) / 2.5f)) & 1) != 0;
            return stripe ? shade(RAMP_GOLD, t, px, py) : PAL_OUTLINE;
        }
        return shade(RAMP_STEEL, t, px, py);
    }, PAL_OUTLINE);
    // A capsule whose two ends are the same point is a disc of radius 1.6.
    paint(v, capsule(0.0f, -12.0f, 0.0f, -12.0f, 1.6f), flat(PAL_OUTLINE), -1);  // tail nozzle
    return pic;
}

// Frames 1-12: a fireball that swells, cools and drifts apart as smoke. The
// game stretches the 42 x 36 cell to 70 x 70, so it is drawn in that square.
picture burst_frame(int k) {
    picture pic(42, 36);
    // k is expected in 1..12: age runs from 0 at k = 1 to 1 at k = 12.
    const float age = float(k - 1) / 11.0f;  // 0 .. 1
    // The radius swells quickly and then settles: about 12.9 at k = 1 and 35.7 at k = 12.
    const float radius = 34.0f * (1.0f - std::exp(-float(k) / 2.6f)) + 2.0f;
    const float heat = 1.0f - 0.85f * age;
    // Smoke stays 0 while age ≤ 0.35, so it first appears at k = 5 (about 0.02) and reaches 1 at k
    // = 12.
    const float smoke = std::clamp((age - 0.35f) / 0.65f, 0.0f, 1.0f);
    for (int py = 0; py < 36; ++py) {
        for (int px = 0; px < 42; ++px) {
            // Pixels map into a 70 x 70 square centred at 0: x steps about 1.67 per pixel and y
            // about 1.94, so the ball is round after the game's stretch.
            float x = (float(px) + 0.5f) * 70.0f / 42.0f - 35.0f;
            float y = (float(py) + 0.5f) * 70.0f / 36.0f - 35.0f;
            float d = std::sqrt(x * x + y * y) / radius;
            float n = value_noise(x * 0.16f + 3.0f, y * 0.16f - age * 3.0f, 21) * 0.6f +
                      value_noise(x * 0.38f, y * 0.38f + 7.0f, 22) * 0.4f;
            // Noise moves the edge by up to ±0.275 of the radius, giving a ragged rim.
            float edge = 1.0f + (n - 0.5f) * 0.55f;
            if (d > edge) continue;
            // Late on the ball breaks up into drifting puffs.
            if (smoke > 0.0f && n < smoke * 0.75f) continue;
            float core = std::clamp(1.0f - d / edge, 0.0f, 1.0f);
            float t = heat * (0.35f + 0.75f * core) + (n - 0.5f) * 0.3f;
            int c;
            // The grey-versus-fire threshold rises with smoke, so more of the ball turns to smoke
            // as it ages.
            if (t < 0.3f + 0.3f * smoke) {
                // y is negative at the top, so the smoke is lighter above and darker below.
                float s = std::clamp(0.15f + 0.5f * n * (1.0f - 0.6f * smoke) - 0.2f * (y / 35.0f), 0.0f, 1.0f);
                c = shade(RAMP_GREY, s * 0.55f, px, py);
            } else {
                c = shade(RAMP_FIRE, std::clamp(t, 0.05f, 1.0f), px, py);
            }
            pic.at(px, py) = uint8_t(c);
        }
    }
    // A bright shock ring in the first frames.
    if (k <= 4) {
        // The shock ring rides just outside the fireball, 1.4 units either side of its radius, and
        // dims by 0.1 per frame for k = 1..4.
        float ring = radius * 1.12f + 4.0f;
        for (int py = 0; py < 36; ++py) {
            for (int px = 0; px < 42; ++px) {
                float x = (float(px) + 0.5f) * 70.0f / 42.0f - 35.0f;
                float y = (float(py) + 0.5f) * 70.0f / 36.0f - 35.0f;
                if (std::abs(std::sqrt(x * x + y * y) - ring) < 1.4f) pic.at(px, py) = uint8_t(shade(RAMP_FIRE, 0.95f - 0.1f * float(k), px, py));
            }
        }
    }
    return pic;
}

// ---- Crosshair -------------------------------------------------------------

picture crosshair_frame(int k) {
    // k 0-11 is the aiming loop and k 12-14 is the firing flash; the sheet holds all 15.
    picture pic(30, 24);
    view v{&pic, 15.0f, 12.0f, 1.0f, 1.0f};
    if (k < 12) {
        // Brackets turn a twelfth of their symmetry per frame; the ring
        // breathes once per cycle.
        float spin = float(k) * (PI / 2.0f) / 12.0f;
        // The ring is brightest at k = 0 (pulse 1) and dimmest at k = 6 (pulse 0).
        float pulse = 0.5f + 0.5f * std::cos(float(k) * 2.0f * PI / 12.0f);
        float r = 8.0f;
        // The distance to a circle of radius 8, minus 0.7, gives a ring 1.4 units thick.
        paint(v, [=](float x, float y) { return std::abs(std::sqrt(x * x + y * y) - r) - 0.7f; },
              [&](float, float, int px, int py) { return shade(RAMP_RED, 0.55f + 0.35f * pulse, px, py); }, -1);
        for (int q = 0; q < 4; ++q) {
            float a = spin + float(q) * PI / 2.0f;
            float c = std::cos(a), s = std::sin(a);
            // A tick from inside the ring outwards, and a short arc bracket.
            paint(v, capsule(c * 5.0f, s * 5.0f, c * 11.5f, s * 11.5f, 0.75f), flat(PAL_WHITE), PAL_OUTLINE);
            // Each arc spans 0.35 to 0.8 rad past its tick.
            float a0 = a + 0.35f, a1 = a + 0.8f;
            paint(v, [=](float x, float y) {
                float ang = std::atan2(y, x);
                // remainder wraps the angle difference into -π..π, so the jump in atan2 at ±π
                // cannot split an arc.
                float rel = std::remainder(ang - (a0 + a1) * 0.5f, 2.0f * PI);
                if (std::abs(rel) > (a1 - a0) * 0.5f) return 1.0f;
                return std::abs(std::sqrt(x * x + y * y) - 10.5f) - 0.8f;
            }, [&](float, float, int px, int py) { return shade(RAMP_GOLD, 0.8f, px, py); }, PAL_OUTLINE);
        }
        // The centre dot is red for k % 6 in 0-2 and white for 3-5, blinking twice per loop.
        paint(v, ellipse(0.0f, 0.0f, 1.2f, 1.2f), flat(k % 6 < 3 ? PAL_RED : PAL_WHITE), PAL_OUTLINE);
    } else {
        // Firing: a white flash, a star, then a fading ring.
        int f = k - 12;
        // f = 0, 1, 2 give r = 5, 8.5, 12: the flash expands.
        float r = 5.0f + 3.5f * float(f);
        if (f < 2) {
            paint(v, [=](float x, float y) {
                float a = std::atan2(y, x);
                // |cos 4a|³ peaks eight times around the circle, giving an eight-pointed star
                // whose radius swings between 0.55 r and r.
                float star = r * (0.55f + 0.45f * std::pow(std::abs(std::cos(a * 4.0f)), 3.0f));
                return std::sqrt(x * x + y * y) - star * (f == 0 ? 1.0f : 1.4f);
            }, [&](float x, float y, int px, int py) {
                float d = std::sqrt(x * x + y * y) / (r * 1.4f);
                return shade(RAMP_FIRE, 1.0f - 0.5f * d - 0.2f * float(f), px, py);
            }, -1);
        }
        // A ring at r + 2 follows the flash: white and 1 unit thick, then thinner and red at f = 2
        // as it fades.
        paint(v, [=](float x, float y) { return std::abs(std::sqrt(x * x + y * y) - (r + 2.0f)) - (f == 2 ? 0.7f : 1.0f); },
              [&](float, float, int px, int py) { return f == 2 ? shade(RAMP_RED, 0.7f, px, py) : PAL_WHITE; }, -1);
    }
    return pic;
}

// ---- Logo ------------------------------------------------------------------

// Letters as strokes in a 0..1 x 0..1 box.
using stroke = std::vector<std::pair<float, float>>;

// Samples 15 points (i = 0..14) along an elliptical arc and returns them as one stroke in a
// vector, the form letter's add takes.
std::vector<stroke> arc(float cx, float cy, float rx, float ry, float a0, float a1) {
    stroke s;
    for (int i = 0; i <= 14; ++i) {
        float a = a0 + (a1 - a0) * float(i) / 14.0f;
        s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return {s};
}

// Builds the polylines for one letter in the unit box with y down; any character other than G, R,
// U, M, B and O gives no strokes.
std::vector<stroke> letter(char c) {
    std::vector<stroke> out;
    auto add = [&](std::vector<stroke> more) { out.insert(out.end(), more.begin(), more.end()); };
    switch (c) {
    case 'G':
        // Runs from -0.3π backward to -1.9π, 1.6π of a circle, leaving the opening on the right;
        // the bar follows.
        add(arc(0.5f, 0.5f, 0.5f, 0.5f, -0.3f * PI, -2.0f * PI + 0.1f * PI));
        add({{{0.55f, 0.56f}, {0.98f, 0.56f}, {0.98f, 0.86f}}});
        break;
    case 'R':
        add({{{0.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}}});
        add(arc(0.5f, 0.26f, 0.42f, 0.26f, -0.5f * PI, 0.5f * PI));
        // The waist bar of the R, then the leg from it down to the lower right.
        add({{{0.5f, 0.52f}, {0.0f, 0.52f}}, {{0.45f, 0.52f}, {0.95f, 1.0f}}});
        break;
    case 'U':
        add({{{0.0f, 0.0f}, {0.0f, 0.55f}}, {{1.0f, 0.0f}, {1.0f, 0.55f}}});
        add(arc(0.5f, 0.55f, 0.5f, 0.45f, 0.0f, PI));
        break;
    case 'M':
        add({{{0.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.55f}, {1.0f, 0.0f}, {1.0f, 1.0f}}});
        break;
    case 'B':
        add({{{0.45f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 1.0f}}, {{0.0f, 0.48f}, {0.5f, 0.48f}}});
        add(arc(0.45f, 0.24f, 0.45f, 0.24f, -0.5f * PI, 0.5f * PI));
        add(arc(0.5f, 0.74f, 0.5f, 0.26f, -0.5f * PI, 0.5f * PI));
        break;
    case 'O':
        add(arc(0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 2.0f * PI));
        break;
    }
    return out;
}

picture title_frame() {
    picture pic(200, 74);
    const char* word = "GRUMBO";
    // Letters sit every 31 pixels in 22 x 44 boxes and are drawn as tubes of radius 4.6; the last
    // box ends at 11 + 5 * 31 + 22 = 188.
    const float letter_w = 22.0f, letter_h = 44.0f, pitch = 31.0f, r = 4.6f;
    // Each letter bobs and leans a little: the word looks alive.
    for (int layer = 0; layer < 2; ++layer) {  // 0: drop shadow, 1: letters
        for (int i = 0; i < 6; ++i) {
            float left = 11.0f + float(i) * pitch;
            // The bob moves each letter up to 4 pixels by index; lean shears x by height around
            // the letter's middle.
            float top = 13.0f + 4.0f * std::sin(float(i) * 1.3f + 0.4f);
            float lean = 0.06f * std::sin(float(i) * 2.1f);
            std::vector<stroke> strokes = letter(word[i]);
            float shift = layer == 0 ? 3.0f : 0.0f;
            // Nearest stroke point, for tube shading.
            auto nearest = [&](float x, float y, float& nx, float& ny) {
                float best = 1e9f;
                for (const stroke& s : strokes) {
                    for (size_t j = 0; j + 1 < s.size(); ++j) {
                        // The same lean and shadow shift are applied to both ends of each segment,
                        // so the tube follows the sheared, shifted letter.
                        float ax = left + s[j].first * letter_w + lean * (s[j].second - 0.5f) * letter_h + shift;
                        float ay = top + s[j].second * letter_h + shift;
                        float bx = left + s[j + 1].first * letter_w + lean * (s[j + 1].second - 0.5f) * letter_h + shift;
                        float by = top + s[j + 1].second * letter_h + shift;
                        float t;
                        float d = segment_distance(x, y, ax, ay, bx, by, &t);
                        if (d < best) {
                            best = d;
                            nx = x - (ax + (bx - ax) * t);
                            ny = y - (ay + (by - ay) * t);
                        }
                    }
                }
                return best;
            };
            view v{&pic, 0.0f, 0.0f, 1.0f, 1.0f};
            paint(v, [&](float x, float y) {
                float nx = 0.0f, ny = 0.0f;
                // Distance to the nearest stroke minus r gives a tube of radius r around the
                // strokes.
                return nearest(x, y, nx, ny) - r;
            }, [&](float x, float y, int px, int py) {
                if (layer == 0) return PAL_SHADOW;
                float nx = 0.0f, ny = 0.0f;
                nearest(x, y, nx, ny);
                // Dividing the offset by r gives -1..1 across the tube, which ball_light shades
                // like a rounded surface.
                float u = nx / r, w = ny / r;
                float t = ball_light(u, w);
                // Warm at the top of the word, hotter red at its foot.
                float down = (y - top) / letter_h;
                // Below 0.62 of the letter height the ramp switches from gold to fire.
                if (down > 0.62f) return shade(RAMP_FIRE, 0.35f + 0.6f * t, px, py);
                return shade(RAMP_GOLD, 0.15f + 0.85f * t, px, py);
            }, PAL_OUTLINE, 1.6f);
        }
    }
    // Grumbo's eyes peer out of the O.
    view v{&pic, 11.0f + 5.0f * pitch + letter_w * 0.5f, 13.0f + 4.0f * std::sin(5.0f * 1.3f + 0.4f) + letter_h * 0.5f, 1.0f, 1.0f};
    for (int side = -1; side <= 1; side += 2) {
        float ex = 3.6f * float(side);
        // A fixed grey index, 14 into the ramp, for the whites.
        paint(v, ellipse(ex, 0.0f, 3.0f, 4.2f), flat(RAMP_GREY.first + 14), PAL_OUTLINE);
        paint(v, ellipse(ex + 0.8f, 1.0f, 1.4f, 1.8f), flat(PAL_OUTLINE), -1);
    }
    return pic;
}

// ---- Play field ------------------------------------------------------------

// Night over a sleeping town: dark and quiet so Grumbos, bursts and the green
// status text stand out. The game stretches it 2.01 x 2.42.
picture background_frame() {
    picture pic(318, 198);
    // A fixed seed for the stars and buildings below.
    prng rng(0x6A55u);
    const float h = 198.0f;
    // Sky: a dithered gradient, darkest at the top.
    for (int py = 0; py < 198; ++py) {
        for (int px = 0; px < 318; ++px) {
            // t goes from 0.04 at the top row to 0.79 at the bottom. The power of 1.4 keeps the
            // upper sky dark for longer.
            float t = std::pow(float(py) / h, 1.4f) * 0.75f + 0.04f;
            pic.at(px, py) = uint8_t(shade(RAMP_NIGHT, t, px, py));
        }
    }
    // Stars, fewer towards the horizon.
    for (int i = 0; i < 150; ++i) {
        // Stars are only placed in the top 120 rows, and the skip test grows with y, so fewer
        // survive lower down.
        int x = int(rng.next() % 318), y = int(rng.next() % 120);
        if (rng.unit() < float(y) / 130.0f) continue;
        float b = rng.unit();
        // b² * 8 truncates to 0..7, so stars use grey entries 3..10, weighted toward the dim end.
        pic.at(x, y) = uint8_t(RAMP_GREY.first + 3 + int(b * b * 8.0f));
    }
    // A low moon; drawn squat because the game stretches it taller.
    view sky{&pic, 250.0f, 38.0f, 1.0f, 1.0f};
    paint(sky, ellipse(0.0f, 0.0f, 26.0f, 21.0f), [](float x, float y, int px, int py) {
        // 676 = 26² and 441 = 21², so d reaches 1 at the halo's rim.
        float d = std::sqrt(x * x / 676.0f + y * y / 441.0f);
        // The same gradient formula as the sky, taken at row 38 + y, so at d = 1 the halo matches
        // the sky behind it exactly.
        float sky_t = std::pow((38.0f + y) / 198.0f, 1.4f) * 0.75f + 0.04f;
        return shade(RAMP_NIGHT, sky_t + 0.4f * (1.0f - d) * (1.0f - d), px, py);
    }, -1);  // halo, fading into the sky
    paint(sky, ellipse(0.0f, 0.0f, 11.0f, 9.2f), [](float x, float y, int px, int py) {
        float t = 0.42f + 0.14f * ball_light(x / 11.0f, y / 9.2f) + 0.08f * value_noise(x * 0.5f, y * 0.5f, 31);
        return shade(RAMP_GREY, t, px, py);
    }, -1);
    // Far hills, then the town, then near ground.
    for (int px = 0; px < 318; ++px) {
        float x = float(px);
        // Two noise octaves lower the ridge line below row 132, one broad and one fine.
        float ridge = 132.0f - 14.0f * value_noise(x * 0.018f, 0.5f, 41) - 7.0f * value_noise(x * 0.06f, 3.5f, 42);
        // Each column is filled from its ridge row to the bottom, darkening further down.
        for (int py = int(ridge); py < 198; ++py) {
            float t = 0.22f + 0.1f * value_noise(x * 0.1f, float(py) * 0.1f, 43) - 0.1f * (float(py) - ridge) / 60.0f;
            pic.at(px, py) = uint8_t(shade(RAMP_HILL, std::max(0.05f, t), px, py));
        }
    }
    // Buildings are laid left to right until the width is used: 10-25 wide, tops at rows 138-161,
    // and about 15% are towers raised 14 more.
    int x = 0;
    while (x < 318) {
        int w = 10 + int(rng.next() % 16);
        int top = 138 + int(rng.next() % 24);
        bool tower = rng.unit() < 0.15f;
        if (tower) top -= 14;
        for (int py = top; py < 198; ++py) {
            // The last building is clipped at the picture's right edge.
            for (int px = x; px < std::min(318, x + w); ++px) {
                // The left column and top row of each block are one ramp step lighter than its
                // face, marking its outline.
                bool edge = px == x || py == top;
                pic.at(px, py) = uint8_t(edge ? RAMP_NIGHT.first + 3 : RAMP_NIGHT.first + 1);
            }
        }
        // Windows, a few lit.
        for (int wy = top + 3; wy < 178; wy += 5) {
            for (int wx = x + 2; wx + 2 < x + w; wx += 4) {
                float lit = rng.unit();
                int c = lit < 0.12f ? RAMP_GOLD.first + 4 + int(rng.next() % 3) : (lit < 0.5f ? RAMP_NIGHT.first + 2 : -1);
                if (c < 0) continue;
                pic.at(wx, wy) = uint8_t(c);
                pic.at(wx + 1, wy) = uint8_t(c);
            }
        }
        // A 0-2 pixel gap between buildings.
        x += w + int(rng.next() % 3);
    }
    // The near ground repaints rows 180-197 over the hills and the buildings' feet.
    for (int py = 180; py < 198; ++py) {
        for (int px = 0; px < 318; ++px) {
            float t = 0.16f + 0.12f * value_noise(float(px) * 0.2f, float(py) * 0.4f, 51) - 0.006f * float(py - 180);
            pic.at(px, py) = uint8_t(shade(RAMP_HILL, t, px, py));
        }
    }
    return pic;
}

}  // namespace

picture make_icon(int size) { return icon_frame(size); }

// Each spec gives the file name, cell width and height, frame count and column count. Frame counts
// must match what each generator returns: 6, 2, 1, 1, 20, 13 (missile plus 12 bursts) and 15.
std::vector<sprite_sheet> make_sprite_sheets() {
    std::vector<sprite_sheet> sheets;
    sheets.push_back({{"Fire.bmp", 84, 88, 6, 3}, fire_frames()});
    sheets.push_back({{"grumbo_wave.bmp", 140, 198, 2, 2}, wave_frames()});
    sheets.push_back({{"title2.bmp", 200, 74, 1, 1}, {title_frame()}});
    sheets.push_back({{"grumbo_back.bmp", 318, 198, 1, 1}, {background_frame()}});
    sheets.push_back({{"grumbo.bmp", 42, 28, 20, 4}, grumbo_frames()});
    std::vector<picture> nuke{missile_frame()};
    for (int k = 1; k <= 12; ++k) nuke.push_back(burst_frame(k));
    sheets.push_back({{"nuke.bmp", 42, 36, 13, 6}, nuke});
    std::vector<picture> cam;
    for (int k = 0; k < 15; ++k) cam.push_back(crosshair_frame(k));
    sheets.push_back({{"nuke_cam.bmp", 30, 24, 15, 5}, cam});
    return sheets;
}

picture assemble_sheet(const cell_grid& spec, const std::vector<picture>& frames) {
    // Rows are rounded up: 13 nuke frames in 6 columns need 3 rows.
    int rows = (spec.frames + spec.columns - 1) / spec.columns;
    // Each cell plus one grid line, and one more line closing the right edge; the total is rounded
    // up to a multiple of 4. For example 4 * 43 + 1 = 173 becomes 176.
    int width = spec.columns * (spec.cell_w + 1) + 1;
    width = (width + 3) & ~3;
    int height = rows * (spec.cell_h + 1) + 1;
    // The sheet starts filled with the grid colour, so every pixel not copied from a frame shows
    // as grid.
    picture sheet(width, height, PAL_GRID);
    for (int i = 0; i < spec.frames; ++i) {
        int x0 = (i % spec.columns) * (spec.cell_w + 1) + 1;
        int y0 = (i / spec.columns) * (spec.cell_h + 1) + 1;
        // frames must hold at least spec.frames pictures, each at least cell_w x cell_h; neither
        // is checked.
        const picture& f = frames[size_t(i)];
        for (int y = 0; y < spec.cell_h; ++y) {
            for (int x = 0; x < spec.cell_w; ++x) {
                uint8_t c = f.at(x, y);
                // The grid colour belongs to the grid alone.
                sheet.at(x0 + x, y0 + y) = c == PAL_GRID ? uint8_t(PAL_RED) : c;
            }
        }
    }
    // Cells the frame count leaves unused on the last row stay transparent.
    for (int i = spec.frames; i < rows * spec.columns; ++i) {
        int x0 = (i % spec.columns) * (spec.cell_w + 1) + 1;
        int y0 = (i / spec.columns) * (spec.cell_h + 1) + 1;
        for (int y = 0; y < spec.cell_h; ++y)
            for (int x = 0; x < spec.cell_w; ++x) sheet.at(x0 + x, y0 + y) = PAL_BLACK;
    }
    return sheet;
}

}  // namespace assetgen
