/*
 * Scales the shapes handed over by the physics world from metres to design points. Each draw call
 * ends in outline, directly or through another draw call, which writes into one fixed buffer from
 * its start and adds to a running count. Colours and point sizes are ignored.
 */
#include "Game/Object/GLESDebugDraw.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTransformAxisMetres = 0.4f;
}

GLESDebugDraw::GLESDebugDraw(float ratio) : ratio_(ratio) {}

void GLESDebugDraw::outline(const b2Vec2* vertices, int32 count) {
    // The buffer holds b2_maxPolygonVertices points, so a longer list is cut to that length.
    int32 n = std::min<int32>(count, b2_maxPolygonVertices);
    for (int32 i = 0; i < n; ++i)
        outline_[i] = spoke::Vec2(vertices[i].x * ratio_, vertices[i].y * ratio_);
    pointCount_ += n;
}

void GLESDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color&) {
    outline(vertices, count);
}

void GLESDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color&) {
    outline(vertices, count);
}

void GLESDebugDraw::DrawCircle(const b2Vec2& centre, float radius, const b2Color&) {
    std::array<b2Vec2, b2_maxPolygonVertices> ring;
    for (int32 i = 0; i < b2_maxPolygonVertices; ++i) {
        // Spreads the corners evenly over the full turn; a limit of 8 vertices gives steps of 45
        // degrees. The product is already a float when it is divided, so no fraction is lost.
        float angle = b2_pi * 2 * i / b2_maxPolygonVertices;
        ring[i] = centre + radius * b2Vec2(std::cos(angle), std::sin(angle));
    }
    outline(ring.data(), b2_maxPolygonVertices);
}

void GLESDebugDraw::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                                    const b2Color& colour) {
    DrawCircle(centre, radius, colour);
    // Overwrites the first two ring points in the buffer, while the count grows by both outlines.
    DrawSegment(centre, centre + radius * axis, colour);
}

void GLESDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color&) {
    const b2Vec2 ends[2] = {p1, p2};
    outline(ends, 2);
}

void GLESDebugDraw::DrawTransform(const b2Transform& xf) {
    const b2Vec2 axes[3] = {xf.p, xf.p + kTransformAxisMetres * xf.q.GetXAxis(),
                            xf.p + kTransformAxisMetres * xf.q.GetYAxis()};
    outline(axes, 3);
}

void GLESDebugDraw::DrawPoint(const b2Vec2& p, float, const b2Color&) {
    outline(&p, 1);
}
