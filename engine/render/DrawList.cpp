#include "render/DrawList.h"

namespace spoke {

void DrawList::clear() {
    vertices_.clear();
    batches_.clear();
}

void DrawList::reserve(std::size_t quads) {
    vertices_.reserve(quads * 4);
    batches_.reserve(quads);
}

void DrawList::setVisibleArea(const Rect& area) {
    visible_ = area;
    hasVisibleArea_ = true;
}

void DrawList::addQuad(Texture* texture, const Vertex (&corners)[4]) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back(DrawBatch{texture, static_cast<uint32_t>(vertices_.size()), 0});
    vertices_.insert(vertices_.end(), corners, corners + 4);
    ++batches_.back().quadCount;
}

} // namespace spoke
