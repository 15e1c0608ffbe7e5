#include "render/sdl/QuadBlit.h"

#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace spoke {
namespace {

// How far apart (pixels or texture coordinates) two sums of opposite corners may lie.
constexpr float kSlack = 1e-3f;

bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool closeTo(float a, float b) {
    return std::abs(a - b) < kSlack;
}

// Rounded x * y / 255 for bytes, as SDL's blenders work it out.
inline uint32_t scale255(uint32_t x, uint32_t y) {
    const uint32_t product = x * y + 1;
    return (product + (product >> 8)) >> 8;
}

// The range of pixel columns [lo, hi) whose centres c + column * slope fall in [0, 1).
void narrow(float c, float slope, float& lo, float& hi) {
    if (slope == 0) {
        if (!(c >= 0 && c < 1)) hi = lo;
        return;
    }
    float a = -c / slope, b = (1 - c) / slope;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// One pixel of the quad's colour over the pixel at `out`.
inline void blendTexel(const uint8_t* in, uint8_t* out) {
    const uint32_t a = in[3];
    if (a == 0) return;
    if (a == 255) {
        std::memcpy(out, in, 4);
        return;
    }
    const uint32_t keep = 255 - a;
    out[0] = static_cast<uint8_t>(scale255(in[0], a) + scale255(out[0], keep));
    out[1] = static_cast<uint8_t>(scale255(in[1], a) + scale255(out[1], keep));
    out[2] = static_cast<uint8_t>(scale255(in[2], a) + scale255(out[2], keep));
    out[3] = static_cast<uint8_t>(a + scale255(out[3], keep));
}

// Texels the upright blit looks at together.
constexpr int kRun = 4;

// The quad upright, one texel a pixel, white: rows of texels blended in turn, as SDL's own
// blended copy does, without the general case's per-pixel mapping.
bool blitUpright(SDL_Surface& target, const Texture& texture, const SDL_Vertex (&c)[4]) {
    const SDL_Color tint = c[0].color;
    if ((tint.r & tint.g & tint.b & tint.a) != 255) return false;
    const float width = static_cast<float>(texture.pixelWidth()),
                height = static_cast<float>(texture.pixelHeight());
    const float u0 = c[0].tex_coord.x * width, u1 = c[1].tex_coord.x * width;
    const float v0 = c[0].tex_coord.y * height, v2 = c[2].tex_coord.y * height;
    const float x0 = c[0].position.x, x1 = c[1].position.x, y0 = c[0].position.y, y2 = c[2].position.y;
    const bool upright = closeTo(c[0].position.y, c[1].position.y) && closeTo(x0, c[2].position.x) &&
                         closeTo(c[0].tex_coord.y, c[1].tex_coord.y) &&
                         closeTo(c[0].tex_coord.x, c[2].tex_coord.x);
    if (!upright || !closeTo(u1 - u0, x1 - x0) || !closeTo(v2 - v0, y2 - y0) || x1 <= x0 || y2 <= y0)
        return false;
    // Pixels whose centres lie inside, and the texel under each centre.
    int first = static_cast<int>(std::ceil(x0 - 0.5f)), end = static_cast<int>(std::ceil(x1 - 0.5f));
    int top = static_cast<int>(std::ceil(y0 - 0.5f)), bottom = static_cast<int>(std::ceil(y2 - 0.5f));
    const int texX = static_cast<int>(std::floor(u0 + static_cast<float>(first) + 0.5f - x0));
    const int texY = static_cast<int>(std::floor(v0 + static_cast<float>(top) + 0.5f - y0));
    const int texLeft = std::max(0, static_cast<int>(std::lround(u0)));
    const int texRight = std::min(texture.pixelWidth(), static_cast<int>(std::lround(u1)));
    const int texTop = std::max(0, static_cast<int>(std::lround(v0)));
    const int texBottom = std::min(texture.pixelHeight(), static_cast<int>(std::lround(v2)));
    // Texel (texX + i, texY + j) goes to pixel (first + i, top + j): keep both inside.
    const int iLow = std::max({0, -first, texLeft - texX});
    const int iHigh = std::min({end - first, target.w - first, texRight - texX});
    const int jLow = std::max({0, -top, texTop - texY});
    const int jHigh = std::min({bottom - top, target.h - top, texBottom - texY});
    for (int j = jLow; j < jHigh; ++j) {
        const uint8_t* in = texture.pixels() + (texY + j) * texture.pitch() + (texX + iLow) * 4;
        auto* out = static_cast<uint8_t*>(target.pixels) + (top + j) * target.pitch + (first + iLow) * 4;
        int i = iLow;
        // Sprites are mostly wholly opaque or wholly clear: four texels at a time where they are.
        for (; i + kRun <= iHigh; i += kRun, in += 4 * kRun, out += 4 * kRun) {
            const uint8_t all = in[3] & in[7] & in[11] & in[15];
            const uint8_t any = in[3] | in[7] | in[11] | in[15];
            if (all == 255) {
                std::memcpy(out, in, 4 * kRun);
            } else if (any != 0) {
                for (int k = 0; k < kRun; ++k)
                    blendTexel(in + 4 * k, out + 4 * k);
            }
        }
        for (; i < iHigh; ++i, in += 4, out += 4)
            blendTexel(in, out);
    }
    return true;
}

} // namespace

bool isBlittable(const SDL_Vertex (&c)[4]) {
    if (!sameColour(c[0].color, c[1].color) || !sameColour(c[0].color, c[2].color) ||
        !sameColour(c[0].color, c[3].color))
        return false;
    return closeTo(c[0].position.x + c[3].position.x, c[1].position.x + c[2].position.x) &&
           closeTo(c[0].position.y + c[3].position.y, c[1].position.y + c[2].position.y) &&
           closeTo(c[0].tex_coord.x + c[3].tex_coord.x, c[1].tex_coord.x + c[2].tex_coord.x) &&
           closeTo(c[0].tex_coord.y + c[3].tex_coord.y, c[1].tex_coord.y + c[2].tex_coord.y);
}

void blitQuad(SDL_Surface& target, const Texture& texture, const SDL_Vertex (&c)[4]) {
    if (blitUpright(target, texture, c)) return;
    const float ax = c[1].position.x - c[0].position.x, ay = c[1].position.y - c[0].position.y;
    const float bx = c[2].position.x - c[0].position.x, by = c[2].position.y - c[0].position.y;
    const float det = ax * by - ay * bx;
    if (std::abs(det) < kSlack) return;
    // (s, t): where a point lies along the quad's top edge and down its left edge, 0..1.
    const float sdx = by / det, sdy = -bx / det, tdx = -ay / det, tdy = ax / det;

    const float width = static_cast<float>(texture.pixelWidth()),
                height = static_cast<float>(texture.pixelHeight());
    const float u0 = c[0].tex_coord.x * width, v0 = c[0].tex_coord.y * height;
    const float us = (c[1].tex_coord.x - c[0].tex_coord.x) * width,
                ut = (c[2].tex_coord.x - c[0].tex_coord.x) * width;
    const float vs = (c[1].tex_coord.y - c[0].tex_coord.y) * height,
                vt = (c[2].tex_coord.y - c[0].tex_coord.y) * height;
    // The quad's own texels, for the float error at its edges.
    const float uLow = std::min({u0, u0 + us, u0 + ut, u0 + us + ut});
    const float uHigh = std::max({u0, u0 + us, u0 + ut, u0 + us + ut});
    const float vLow = std::min({v0, v0 + vs, v0 + vt, v0 + vs + vt});
    const float vHigh = std::max({v0, v0 + vs, v0 + vt, v0 + vs + vt});
    const int texLeft = std::max(0, static_cast<int>(std::lround(uLow)));
    const int texRight = std::min(texture.pixelWidth(), static_cast<int>(std::lround(uHigh))) - 1;
    const int texTop = std::max(0, static_cast<int>(std::lround(vLow)));
    const int texBottom = std::min(texture.pixelHeight(), static_cast<int>(std::lround(vHigh))) - 1;
    if (texRight < texLeft || texBottom < texTop) return;

    float minY = c[0].position.y, maxY = minY;
    for (const SDL_Vertex& v : c) {
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    const int firstRow = std::max(0, static_cast<int>(std::floor(minY)));
    const int lastRow = std::min(target.h - 1, static_cast<int>(std::ceil(maxY)));

    const SDL_Color tint = c[0].color;
    const bool tinted = (tint.r & tint.g & tint.b) != 255;
    const uint8_t* texels = texture.pixels();
    const int texPitch = texture.pitch();
    // The texture coordinates per pixel along a row.
    const float udx = us * sdx + ut * tdx, vdx = vs * sdx + vt * tdx;

    for (int row = firstRow; row <= lastRow; ++row) {
        const float py = static_cast<float>(row) + 0.5f - c[0].position.y;
        const float px = 0.5f - c[0].position.x; // column 0's centre
        const float s = px * sdx + py * sdy, t = px * tdx + py * tdy;
        float lo = 0, hi = static_cast<float>(target.w);
        narrow(s, sdx, lo, hi);
        narrow(t, tdx, lo, hi);
        const int first = std::max(0, static_cast<int>(std::ceil(lo)));
        const int end = std::min(target.w, static_cast<int>(std::ceil(hi)));
        if (first >= end) continue;
        const float sAt = s + static_cast<float>(first) * sdx, tAt = t + static_cast<float>(first) * tdx;
        float u = u0 + sAt * us + tAt * ut, v = v0 + sAt * vs + tAt * vt;
        auto* out = static_cast<uint8_t*>(target.pixels) + row * target.pitch + first * 4;
        for (int col = first; col < end; ++col, out += 4, u += udx, v += vdx) {
            // Truncation is the floor wherever the two differ by what the clamp keeps: below 0,
            // and the quad's texels start at 0 or later.
            const int tx = std::clamp(static_cast<int>(u), texLeft, texRight);
            const int ty = std::clamp(static_cast<int>(v), texTop, texBottom);
            const uint8_t* in = texels + ty * texPitch + tx * 4;
            uint32_t r = in[0], g = in[1], b = in[2], a = in[3];
            if (tinted) {
                r = scale255(r, tint.r);
                g = scale255(g, tint.g);
                b = scale255(b, tint.b);
            }
            if (tint.a != 255) a = scale255(a, tint.a);
            if (a == 0) continue;
            if (a == 255) {
                out[0] = static_cast<uint8_t>(r);
                out[1] = static_cast<uint8_t>(g);
                out[2] = static_cast<uint8_t>(b);
                out[3] = 255;
                continue;
            }
            const uint32_t keep = 255 - a;
            out[0] = static_cast<uint8_t>(scale255(r, a) + scale255(out[0], keep));
            out[1] = static_cast<uint8_t>(scale255(g, a) + scale255(out[1], keep));
            out[2] = static_cast<uint8_t>(scale255(b, a) + scale255(out[2], keep));
            out[3] = static_cast<uint8_t>(a + scale255(out[3], keep));
        }
    }
}

} // namespace spoke
