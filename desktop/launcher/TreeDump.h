#pragma once
#include <string>

namespace spoke {
class Node;
}

namespace launcher {

// The subtree as one JSON object: "class", "tag", "z", "box" ([x, y, width, height] in world
// design points), "visible", "opacity", "text" (labels only) and "children" in drawing order.
std::string dumpTree(const spoke::Node& node);

} // namespace launcher
