/*
 * Gives a screen its measurements at build time and ties its key handlers to its node.
 */
#include "Screens/ScreenStart.h"

#include "Utils/GameViewHelper.h"
#include "base/Platform.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"

ScreenStart measureScreen() {
    ScreenStart start;
    // The size is copied into the result, so a later change of the window does not reach a
    // ScreenStart already taken.
    spoke::Size window = spoke::SceneRunner::shared().windowSize();
    start.windowWidth = window.width;
    start.windowHeight = window.height;
    start.centre = spoke::Vec2(window.width / 2, window.height / 2);
    start.isPortrait = GameViewHelper::isOrientationPortrait();
    return start;
}

void listenToScreenKeys(spoke::Node& screen, std::function<void(spoke::Key)> pressed,
                        std::function<void(spoke::Key)> released) {
    if (spoke::targetPlatform() != spoke::Platform::Android) return;
    spoke::KeyListener* keys = spoke::KeyListener::create();
    keys->keyPressed = std::move(pressed);
    keys->keyReleased = std::move(released);
    // Registered for the screen's node, so removeListenersFor on that node drops it.
    spoke::EventDispatcher::shared().addListener(keys, &screen);
}
