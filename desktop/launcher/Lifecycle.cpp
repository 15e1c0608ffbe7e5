/*
 * Moves the app between foreground and background, with `inBackground_` letting each change
 * through once until the opposite one.
 */
#include "launcher/Lifecycle.h"

#include "launcher/InputRecorder.h"
#include "launcher/TouchTracker.h"
#include "runtime/Application.h"
#include "runtime/SceneRunner.h"

namespace launcher {

bool Lifecycle::toBackground(TouchTracker& touches) {
    spoke::Application* app = spoke::Application::instance();
    if (!app || inBackground_) return false;
    // Fingers are cancelled while the app still counts as in the foreground, ahead of the
    // lifecycle call.
    touches.cancelAll();
    inBackground_ = true;
    if (InputRecorder* recorder = InputRecorder::active()) recorder->background();
    app->onEnteredBackground();
    spoke::SceneRunner::shared().stopDrawing();
    return true;
}

bool Lifecycle::toForeground() {
    spoke::Application* app = spoke::Application::instance();
    if (!app || !inBackground_) return false;
    inBackground_ = false;
    if (InputRecorder* recorder = InputRecorder::active()) recorder->foreground();
    // Drawing is back on before the application hears of its return, the reverse of the order used
    // on leaving.
    spoke::SceneRunner::shared().startDrawing();
    app->onWillEnterForeground();
    return true;
}

} // namespace launcher
