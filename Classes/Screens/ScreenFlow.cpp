#include "Screens/ScreenFlow.h"

#include "runtime/SceneRunner.h"

#include <array>

namespace {

std::array<ScreenMaker, 3>& makers() {
    static std::array<ScreenMaker, 3> table;
    return table;
}

} // namespace

void addScreen(Screen screen, ScreenMaker maker) {
    makers()[static_cast<std::size_t>(screen)] = std::move(maker);
}

spoke::Scene* makeScreen(Screen screen, const ScreenArgs& args) {
    const ScreenMaker& maker = makers()[static_cast<std::size_t>(screen)];
    return maker ? maker(args) : nullptr;
}

void goToScreen(Screen screen, float fadeSeconds, const ScreenArgs& args) {
    spoke::SceneRunner::shared().replaceSceneWithFade(makeScreen(screen, args), fadeSeconds);
}
