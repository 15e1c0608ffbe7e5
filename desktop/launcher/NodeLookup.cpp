/*
 * Finds a node from a textual path and measures where it sits in the world. `findByPath()` goes
 * one level down the tree for each dot-separated step, and `worldCentre()` builds on `worldBox()`.
 */
#include "launcher/NodeLookup.h"

#include "scene/Node.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace launcher {
namespace {

bool parseStep(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    // The whole step must be a number that fits a long: `14` passes, `14a` stops at the `a` and
    // fails.
    return errno == 0 && *end == '\0';
}

} // namespace

spoke::Node* findByPath(spoke::Node* root, const std::string& path, std::string& why) {
    if (!root) {
        why = "no running scene";
        return nullptr;
    }
    spoke::Node* node = root;
    std::string walked;
    std::istringstream in(path);
    for (std::string step; std::getline(in, step, '.');) {
        const bool byIndex = !step.empty() && step[0] == '#';
        long value = 0;
        if (!parseStep(byIndex ? step.substr(1) : step, value)) {
            why = "bad step '" + step + "' in " + path;
            return nullptr;
        }
        const auto& children = node->children();
        spoke::Node* next = nullptr;
        if (!byIndex) {
            next = node->childByTag(static_cast<int>(value));
        } else if (value >= 0 && static_cast<std::size_t>(value) < children.size()) {
            // The sign is checked before the cast, so `#-1` finds nothing instead of becoming a
            // huge index.
            next = children[static_cast<std::size_t>(value)];
        }
        // The step is added before the check: when `7.14` has no tag 14 the reason names `7.14`,
        // while `node` is still the parent whose children are counted.
        walked += (walked.empty() ? "" : ".") + step;
        if (!next) {
            why = "no node at " + walked + " (" + node->className() + " has " +
                  std::to_string(children.size()) + " children)";
            return nullptr;
        }
        node = next;
    }
    // No step ran, so an empty path is an error rather than the root.
    if (walked.empty()) {
        why = "empty path";
        return nullptr;
    }
    return node;
}

spoke::Rect worldBox(const spoke::Node& node) {
    spoke::Size size = node.contentSize();
    return node.nodeToWorldTransform().applyToRect(spoke::Rect(0, 0, size.width, size.height));
}

spoke::Vec2 worldCentre(const spoke::Node& node) {
    spoke::Rect box = worldBox(node);
    return {box.midX(), box.midY()};
}

} // namespace launcher
