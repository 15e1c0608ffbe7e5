/*
 * Sorts the running scene into one of four screens, and fills in lean and wheel position only
 * while riding.
 */
#include "launcher/RideSight.h"

#include "Game/RideProbe.h"
#include "runtime/SceneRunner.h"
#include "scene/Scene.h"

namespace launcher {

RideSight lookAtScreen() {
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    RideSight sight;
    if (!runner.isDrawing()) {
        sight.screen = RideSight::Screen::Away;
        return sight;
    }
    const auto* ride = dynamic_cast<const RideProbe*>(runner.runningScene());
    // Checked before the tap sign, so a fade or an open pause menu over a waiting ride still
    // counts as Elsewhere.
    if (!ride || runner.isInTransition() || ride->isPauseMenuOpen()) return sight;
    if (ride->isWaitingForTap()) {
        sight.screen = RideSight::Screen::TapToStart;
        return sight;
    }
    sight.screen = RideSight::Screen::Riding;
    sight.leanDegrees = ride->riderLean();
    sight.wheelX = ride->wheelScroll();
    return sight;
}

} // namespace launcher
