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

} // namespace spoke
