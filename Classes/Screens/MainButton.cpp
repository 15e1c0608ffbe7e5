/*
 * Maps a node's content rectangle, starting at (0, 0), through its world transform.
 */
#include "Screens/MainButton.h"

#include "scene/Node.h"

spoke::Rect worldBox(const spoke::Node& node) {
    const spoke::Size size = node.contentSize();
    return node.nodeToWorldTransform().applyToRect(spoke::Rect(0, 0, size.width, size.height));
}
