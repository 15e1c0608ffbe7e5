/*
 * Tells whether rectangles together cover an area, by cutting it into a grid along their edges and
 * testing one midpoint per cell. No edge crosses a cell, so its midpoint answers for all of it.
 */
#include "render/sdl/Coverage.h"

#include <algorithm>

namespace spoke {
namespace {

// Bounds the stack arrays in isCovered: two edges a rectangle plus the area's two, 34 at most.
constexpr int kMostRects = 16;

// The area's edges and every rectangle's edges inside it, sorted: the grid whose cells are
// each wholly inside or wholly outside every rectangle.
int cuts(float low, float high, const SDL_FRect* rects, int count, bool alongX, float* out) {
    int n = 0;
    out[n++] = low;
    out[n++] = high;
    for (int i = 0; i < count; ++i) {
        const float a = alongX ? rects[i].x : rects[i].y;
        const float b = a + (alongX ? rects[i].w : rects[i].h);
        if (a > low && a < high) out[n++] = a;
        if (b > low && b < high) out[n++] = b;
    }
    std::sort(out, out + n);
    return n;
}

bool inside(float x, float y, const SDL_FRect& r) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

} // namespace

bool isCovered(const SDL_FRect& area, const SDL_FRect* rects, int count) {
    if (area.w <= 0 || area.h <= 0) return true;
    // Too many for the arrays: the answer is false even if they do cover the area.
    if (count > kMostRects) return false;
    float xs[2 * kMostRects + 2], ys[2 * kMostRects + 2];
    const int nx = cuts(area.x, area.x + area.w, rects, count, true, xs);
    const int ny = cuts(area.y, area.y + area.h, rects, count, false, ys);
    for (int j = 0; j + 1 < ny; ++j) {
        // Shared edges appear twice and make empty cells. Across an area from 0 to 10, rectangles
        // 0 to 6 and 6 to 10 give cuts 0, 6, 6, 10, so only 3 and 8 are tested.
        if (ys[j + 1] <= ys[j]) continue;
        const float y = (ys[j] + ys[j + 1]) / 2;
        for (int i = 0; i + 1 < nx; ++i) {
            if (xs[i + 1] <= xs[i]) continue;
            const float x = (xs[i] + xs[i + 1]) / 2;
            if (std::none_of(rects, rects + count, [x, y](const SDL_FRect& r) { return inside(x, y, r); }))
                return false;
        }
    }
    return true;
}

} // namespace spoke
