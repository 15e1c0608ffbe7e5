#pragma once
#include "base/Geometry.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace spoke {

class Texture;

// One corner of a quad: position in design points (y up), texture coordinate (0..1) and
// tint (premultiplied by nothing; alpha is the node's displayed opacity).
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Rgba colour;
};

// A run of quads that share one texture (null: untextured, flat colour).
struct DrawBatch {
    Texture* texture = nullptr;
    uint32_t firstVertex = 0; // four vertices a quad, in the order TL, TR, BL, BR
    uint32_t quadCount = 0;
};

// The vertices a draw list holds, in order.
class VertexSpan {
  public:
    VertexSpan(const Vertex* first, std::size_t count) : first_(first), count_(count) {}
    const Vertex* begin() const { return first_; }
    const Vertex* end() const { return first_ + count_; }
    const Vertex* data() const { return first_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Vertex& operator[](std::size_t i) const { return first_[i]; }
    const Vertex& front() const { return first_[0]; }
    const Vertex& back() const { return first_[count_ - 1]; }

  private:
    const Vertex* first_;
    std::size_t count_;
};

// What one frame draws: quads in drawing order, grouped into batches as consecutive quads
// share a texture. Cleared and refilled every frame; its storage keeps its size, so a steady
// frame allocates nothing.
class DrawList {
  public:
    DrawList() = default;
    // A copy holds this frame's quads, without the room kept for more.
    DrawList(const DrawList& other);
    DrawList& operator=(const DrawList& other);

    // Empties the list; the visible area stays.
    void clear();
    // Makes room for that many quads, so that frames up to that size never grow the list.
    void reserve(std::size_t quads);
    // The area the frame shows, in design points; until set, everything is visible.
    void setVisibleArea(const Rect& area);
    // True when a box (design points) shares no point's width of area with the visible area.
    bool isOutsideVisibleArea(const Rect& box) const {
        return isOutsideVisibleArea(box.origin, Vec2(box.maxX(), box.maxY()));
    }
    // The same for the box from its lowest to its highest corner.
    bool isOutsideVisibleArea(Vec2 min, Vec2 max) const {
        return max.x <= visibleMin_.x || min.x >= visibleMax_.x || max.y <= visibleMin_.y ||
               min.y >= visibleMax_.y;
    }
    // The same for the box around a quad's four corners.
    bool isOutsideVisibleArea(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) const {
        // By value, so that each becomes one instruction.
        auto lower = [](float a, float b) { return b < a ? b : a; };
        auto higher = [](float a, float b) { return a < b ? b : a; };
        const float minX = lower(lower(p0.x, p1.x), lower(p2.x, p3.x));
        const float maxX = higher(higher(p0.x, p1.x), higher(p2.x, p3.x));
        const float minY = lower(lower(p0.y, p1.y), lower(p2.y, p3.y));
        const float maxY = higher(higher(p0.y, p1.y), higher(p2.y, p3.y));
        return isOutsideVisibleArea(Vec2(minX, minY), Vec2(maxX, maxY));
    }
    // Appends one quad and gives its four corners to fill in, in the order TL, TR, BL, BR;
    // starts a new batch when the texture differs from the last quad's. Inline, and written in
    // place: the scene visit calls it for every quad of every frame. The caller leaves out a
    // quad wholly outside the visible area.
    Vertex* appendQuad(Texture* texture) {
        if (batches_.empty() || batches_.back().texture != texture) {
            // Filled in place: a batch made whole and then copied in is read back before the
            // writes that made it have landed.
            DrawBatch& batch = batches_.emplace_back();
            batch.texture = texture;
            batch.firstVertex = static_cast<uint32_t>(used_);
        }
        ++batches_.back().quadCount;
        if (used_ + 4 > room_) grow();
        Vertex* corners = vertices_.data() + used_;
        used_ += 4;
        return corners;
    }
    // Appends a quad made already; one wholly outside the visible area is left out.
    void addQuad(Texture* texture, const Vertex (&corners)[4]) {
        if (isOutsideVisibleArea(corners[0].position, corners[1].position, corners[2].position,
                                 corners[3].position))
            return;
        Vertex* to = appendQuad(texture);
        for (int i = 0; i < 4; ++i)
            to[i] = corners[i];
    }

    VertexSpan vertices() const { return VertexSpan(vertices_.data(), used_); }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    std::size_t quadCount() const { return used_ / 4; }

  private:
    void grow();

    // Room for the vertices; the first used_ of them are this frame's. room_ is their count,
    // kept beside them so that the check before each quad reads no vector's size.
    std::vector<Vertex> vertices_;
    std::size_t room_ = 0;
    std::size_t used_ = 0;
    std::vector<DrawBatch> batches_;
    // The visible area's lowest and highest corners; until it is set, the whole plane, so that
    // the test above needs no case of its own.
    Vec2 visibleMin_{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    Vec2 visibleMax_{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
};

} // namespace spoke
