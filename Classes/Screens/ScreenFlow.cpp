/*
 * Keeps one maker per screen in a table indexed by the Screen value; makeScreen calls it, and
 * goToScreen fades to what it returns.
 */
#include "Screens/ScreenFlow.h"

#include "runtime/SceneRunner.h"

#include <array>

namespace {

// Each screen's maker, by its name's number.
std::array<ScreenMaker, 3> gMakers;

} // namespace

void addScreen(Screen screen, ScreenMaker maker) {
    // A second maker for the same screen replaces the first.
    gMakers[static_cast<std::size_t>(screen)] = std::move(maker);
}

spoke::Scene* makeScreen(Screen screen, const ScreenArgs& args) {
    const ScreenMaker& maker = gMakers[static_cast<std::size_t>(screen)];
    return maker ? maker(args) : nullptr;
}

void goToScreen(Screen screen, float fadeSeconds, const ScreenArgs& args) {
    spoke::SceneRunner::shared().replaceSceneWithFade(makeScreen(screen, args), fadeSeconds);
}
