#pragma once
#include "base/Geometry.h"

#include <cstdint>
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

// What one frame draws: quads in drawing order, grouped into batches as consecutive quads
// share a texture. Cleared and refilled every frame; its vectors keep their capacity, so a
// steady frame allocates nothing.
class DrawList {
  public:
    // Empties the list; the visible area stays.
    void clear();
    // Makes room for that many quads, so that frames up to that size never grow the list.
    void reserve(std::size_t quads);
    // The area the frame shows, in design points; until set, everything is visible.
    void setVisibleArea(const Rect& area);
    // True when a box (design points) shares no point's width of area with the visible area.
    bool isOutsideVisibleArea(const Rect& box) const {
        return hasVisibleArea_ && (box.maxX() <= visible_.minX() || box.minX() >= visible_.maxX() ||
                                   box.maxY() <= visible_.minY() || box.minY() >= visible_.maxY());
    }
    // Appends one quad; starts a new batch when the texture differs from the last quad's.
    // Inline: the scene visit calls it for every quad of every frame.
    void addQuad(Texture* texture, const Vertex (&corners)[4]) {
        if (batches_.empty() || batches_.back().texture != texture)
            batches_.push_back(DrawBatch{texture, static_cast<uint32_t>(vertices_.size()), 0});
        vertices_.insert(vertices_.end(), corners, corners + 4);
        ++batches_.back().quadCount;
    }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }

  private:
    std::vector<Vertex> vertices_;
    std::vector<DrawBatch> batches_;
    Rect visible_;
    bool hasVisibleArea_ = false;
};

} // namespace spoke
