/*
 * Manages the storage behind a frame's quads. The vertex vector's size is the room available and
 * used_ marks how much of it is filled, so clearing resets a count and keeps the memory; room_
 * must follow every resize.
 */
#include "render/DrawList.h"

#include <algorithm>

namespace spoke {

namespace {
constexpr std::size_t kFirstRoomQuads = 64;
} // namespace

DrawList::DrawList(const DrawList& other)
    : vertices_(other.vertices_.begin(), other.vertices_.begin() + static_cast<std::ptrdiff_t>(other.used_)),
      room_(other.used_), used_(other.used_), batches_(other.batches_), visibleMin_(other.visibleMin_),
      visibleMax_(other.visibleMax_) {}

DrawList& DrawList::operator=(const DrawList& other) {
    if (this == &other) return *this;
    // Copies the filled part only; the vertices past used_ are left over from earlier frames.
    vertices_.assign(other.vertices_.begin(),
                     other.vertices_.begin() + static_cast<std::ptrdiff_t>(other.used_));
    room_ = vertices_.size();
    used_ = other.used_;
    batches_ = other.batches_;
    visibleMin_ = other.visibleMin_;
    visibleMax_ = other.visibleMax_;
    return *this;
}

void DrawList::clear() {
    used_ = 0;
    batches_.clear();
}

void DrawList::reserve(std::size_t quads) {
    if (vertices_.size() < quads * 4) vertices_.resize(quads * 4);
    room_ = vertices_.size();
    batches_.reserve(quads);
}

void DrawList::grow() {
    // An empty list gets 256 vertices (64 quads), then 512, then 1024.
    vertices_.resize(std::max(vertices_.size() * 2, kFirstRoomQuads * 4));
    room_ = vertices_.size();
}

void DrawList::setVisibleArea(const Rect& area) {
    visibleMin_ = area.origin;
    visibleMax_ = Vec2(area.maxX(), area.maxY());
}

} // namespace spoke
