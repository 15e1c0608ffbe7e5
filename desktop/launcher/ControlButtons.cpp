/*
 * Picks a control button by comparing the x positions of the scene's tagged children.
 */
#include "launcher/ControlButtons.h"

#include "Game/GameScene.h"
#include "launcher/NodeLookup.h"
#include "scene/Node.h"

#include <vector>

namespace launcher {

std::optional<spoke::Vec2> controlButtonCentre(const spoke::Node* scene, Side side) {
    if (!scene) return std::nullopt;
    std::vector<spoke::Vec2> centres;
    for (const spoke::Node* child : scene->children()) {
        if (child->tag() == GameScene::kControlButtonTag) centres.push_back(worldCentre(*child));
    }
    if (centres.size() != 2) return std::nullopt;
    // Child order does not matter: with centres at x 400 and 80, Left gives the second. On equal x
    // the first counts as left.
    const bool firstIsLeft = centres[0].x <= centres[1].x;
    return (side == Side::Left) == firstIsLeft ? centres[0] : centres[1];
}

} // namespace launcher
