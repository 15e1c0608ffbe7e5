#include "launcher/RideSight.h"

#include "launcher/ControlButtons.h"
#include "runtime/SceneRunner.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace launcher {
namespace {

// Tags of the play screen: the play layer and, in it, the wheel and the rider; the
// tap-to-start sign and the pause menu over the scene.
constexpr int kPlayLayerTag = 1;
constexpr int kWheelTag = 13;
constexpr int kRiderTag = 14;
constexpr int kTapToStartTag = 200;
constexpr int kPauseMenuLayerTag = 303;

} // namespace

RideSight lookAtScreen() {
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    RideSight sight;
    if (!runner.isDrawing()) {
        sight.screen = RideSight::Screen::Away;
        return sight;
    }
    const spoke::Scene* scene = runner.runningScene();
    if (!scene || runner.isInTransition() || !controlButtonCentre(scene, Side::Left)) return sight;
    const spoke::Node* play = scene->childByTag(kPlayLayerTag);
    const spoke::Node* wheel = play ? play->childByTag(kWheelTag) : nullptr;
    const spoke::Node* rider = play ? play->childByTag(kRiderTag) : nullptr;
    if (!wheel || !rider || scene->childByTag(kPauseMenuLayerTag)) return sight;
    if (scene->childByTag(kTapToStartTag)) {
        sight.screen = RideSight::Screen::TapToStart;
        return sight;
    }
    sight.screen = RideSight::Screen::Riding;
    sight.leanDegrees = rider->rotation();
    sight.wheelX = wheel->x();
    return sight;
}

} // namespace launcher
