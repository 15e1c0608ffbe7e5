#pragma once
#include "base/Geometry.h"

#include <array>
#include <box2d/b2_draw.h>
#include <cstddef>

// The physics debug renderer: turns the world's shapes and joints into outlines in design
// points (ratio points per metre). The outlines are computed every frame but never shown.
class GLESDebugDraw : public b2Draw {
  public:
    explicit GLESDebugDraw(float ratio);

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                         const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

    // Number of outline points computed since the renderer was made.
    std::size_t pointCount() const { return pointCount_; }

  private:
    void outline(const b2Vec2* vertices, int32 count);
    float ratio_;
    std::array<spoke::Vec2, b2_maxPolygonVertices> outline_{};
    std::size_t pointCount_ = 0;
};
