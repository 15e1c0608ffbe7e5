/*
 * Sorts the running scene into one of the four sights by asking which tagged nodes it holds, and
 * reads the rider's tilt and the wheel's place once a ride is on. Each early return leaves both
 * readings at 0.
 */
#include "launcher/RideSight.h"

#include "Game/GameLayer.h"
#include "Game/GameScene.h"
#include "launcher/ControlButtons.h"
#include "runtime/SceneRunner.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace launcher {

RideSight lookAtScreen() {
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    RideSight sight;
    if (!runner.isDrawing()) {
        sight.screen = RideSight::Screen::Away;
        return sight;
    }
    const spoke::Scene* scene = runner.runningScene();
    // sight still says Elsewhere here, which is the answer for a missing scene, a transition or a
    // scene without the left control button.
    if (!scene || runner.isInTransition() || !controlButtonCentre(scene, Side::Left)) return sight;
    const spoke::Node* play = scene->childByTag(GameScene::kGameLayerTag);
    const spoke::Node* wheel = play ? play->childByTag(GameLayer::kWheelTag) : nullptr;
    const spoke::Node* rider = play ? play->childByTag(GameLayer::kRiderTag) : nullptr;
    if (!wheel || !rider || scene->childByTag(GameScene::kPauseLayerTag)) return sight;
    if (scene->childByTag(GameScene::kTapToStartTag)) {
        sight.screen = RideSight::Screen::TapToStart;
        return sight;
    }
    sight.screen = RideSight::Screen::Riding;
    sight.leanDegrees = rider->rotation();
    sight.wheelX = wheel->x();
    return sight;
}

} // namespace launcher
