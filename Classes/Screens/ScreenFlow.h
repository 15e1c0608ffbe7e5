#pragma once
#include "Game/GameMode.h"

#include <functional>

namespace spoke {
class Scene;
}

// The game's three screens, by name: a screen that leads to another names it here instead of
// knowing its class, so no screen includes or calls another.
enum class Screen { Title, Play, Result };

// What a screen is built from: the mode of the run to play or shown, and the distance shown
// (hundredths of a metre, the result screen only).
struct ScreenArgs {
    GameMode mode = GameMode::Normal;
    float score = 0;
};

// Builds a screen ready to be run, or null when it cannot be built.
using ScreenMaker = std::function<spoke::Scene*(const ScreenArgs&)>;

// Names the maker of a screen. The app delegate names every screen's, before the first is asked
// for (`AppDelegate::nameScreens`).
void addScreen(Screen screen, ScreenMaker maker);

// The named screen, ready to be run; null when it cannot be built or has no maker.
spoke::Scene* makeScreen(Screen screen, const ScreenArgs& args = {});

// Replaces the running scene with the named screen through a fade of fadeSeconds; nothing
// when the screen cannot be built.
void goToScreen(Screen screen, float fadeSeconds, const ScreenArgs& args = {});
