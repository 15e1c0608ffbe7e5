#pragma once
#include "Game/GameMode.h"

namespace spoke {
class Scene;
}

// The game's three screens, by name: a screen that leads to another names it here instead of
// knowing its class, so no screen includes another.
enum class Screen { Title, Play, Result };

// What a screen is built from: the mode of the run to play or shown, and the distance shown
// (hundredths of a metre, the result screen only).
struct ScreenArgs {
    GameMode mode = GameMode::Normal;
    float score = 0;
};

// Both functions are defined in Screens/ScreenTable.cpp, the one file that knows every
// screen's class.

// The named screen, ready to be run; null when it cannot be built.
spoke::Scene* makeScreen(Screen screen, const ScreenArgs& args = {});

// Replaces the running scene with the named screen through a fade of fadeSeconds; nothing
// when the screen cannot be built.
void goToScreen(Screen screen, float fadeSeconds, const ScreenArgs& args = {});
