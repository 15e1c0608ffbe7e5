#pragma once
#include "base/Geometry.h"

#include <string>

namespace spoke {
class Node;
}

namespace launcher {

// The node reached from `root` by a dot-separated path: a number is the first child with that
// tag, "#N" the child at index N in drawing order ("7.14", "1.24.#0"). Null, with the reason
// in `why`, when a step finds nothing or the path is malformed.
spoke::Node* findByPath(spoke::Node* root, const std::string& path, std::string& why);

// The node's content rectangle in world design points, after every transform above it.
spoke::Rect worldBox(const spoke::Node& node);

// The centre of the node's world box.
spoke::Vec2 worldCentre(const spoke::Node& node);

} // namespace launcher
