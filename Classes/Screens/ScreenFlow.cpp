#include "Screens/ScreenFlow.h"

#include "runtime/SceneRunner.h"

#include <array>

namespace {

// Made on first use: the screens name their makers from their files' statics, in whatever
// order the library's files are initialised.
std::array<ScreenMaker, 3>& makers() {
    static std::array<ScreenMaker, 3> table;
    return table;
}

} // namespace

bool addScreen(Screen screen, ScreenMaker maker) {
    makers()[static_cast<std::size_t>(screen)] = std::move(maker);
    return true;
}

spoke::Scene* makeScreen(Screen screen, const ScreenArgs& args) {
    const ScreenMaker& maker = makers()[static_cast<std::size_t>(screen)];
    return maker ? maker(args) : nullptr;
}

void goToScreen(Screen screen, float fadeSeconds, const ScreenArgs& args) {
    spoke::SceneRunner::shared().replaceSceneWithFade(makeScreen(screen, args), fadeSeconds);
}
