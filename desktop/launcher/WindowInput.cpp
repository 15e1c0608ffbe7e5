/*
 * Translates SDL events into touches and keys for the engine. handle() sorts events by type; mouse
 * and fingers become touches at design points, while keys and controller controls meet in arrow(),
 * mainButton() and back(), so both devices behave alike. The touches share one TouchTracker under
 * separate ids. A press may become a finger or a key depending on the scene at that moment, so the
 * release follows what the press left behind.
 */
#include "launcher/WindowInput.h"

#include "launcher/InputRecorder.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Scene.h"

namespace launcher {
namespace {

// The ids share one tracker, where a second down under an id lifts the first, so each source needs
// its own: 0 for the mouse, 1 upward for fingers, 100 to 102 for keys and controller.
constexpr int kMouseTouchId = 0;
constexpr int kFirstFingerId = 1;
// The arrow keys' fingers, out of the way of real ones.
constexpr int kLeftArrowTouchId = 100;
constexpr int kRightArrowTouchId = 101;
constexpr int kMainButtonTouchId = 102;

int arrowTouchId(Side side) {
    return side == Side::Left ? kLeftArrowTouchId : kRightArrowTouchId;
}

// A script's key line stands for a press and its release together; the game acts on the
// release, so that is the frame it is recorded on.
void recordKey(spoke::Key key, bool pressed) {
    InputRecorder* recorder = InputRecorder::active();
    if (recorder && !pressed) recorder->key(key);
}

} // namespace

WindowInput::WindowInput(spoke::Size framePixels) : frame_(framePixels) {}

void WindowInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        mouse(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(event);
        break;
    case SDL_KEYDOWN:
        key(event.key, true);
        break;
    case SDL_KEYUP:
        key(event.key, false);
        break;
    case SDL_WINDOWEVENT:
        window(event.window);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const std::optional<PadChange> change = gamepads_.handle(event)) pad(*change);
        break;
    default:
        break;
    }
}

spoke::Vec2 WindowInput::toPoint(float pixelX, float pixelY) const {
    spoke::View* view = spoke::SceneRunner::shared().view();
    const spoke::Vec2 pixel(pixelX, pixelY);
    // With no view there is no mapping to apply, and the pixel passes through as it is.
    return view ? view->pixelToPoint(pixel) : pixel;
}

void WindowInput::mouse(const SDL_Event& event) {
    // A touch screen's fingers come as finger events too; their mouse copies would press twice.
    if (event.type == SDL_MOUSEMOTION) {
        // Motion counts only while the left button is held: a touch has no hovering.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return;
        touches_.move(kMouseTouchId,
                      toPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    const spoke::Vec2 point = toPoint(static_cast<float>(button.x), static_cast<float>(button.y));
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        touches_.down(kMouseTouchId, point);
    } else {
        touches_.up(kMouseTouchId, point);
    }
}

void WindowInput::finger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // SDL gives finger positions as fractions from 0 to 1, so x = 0.5 on a frame 1280 wide is
    // pixel 640.
    const spoke::Vec2 point = toPoint(f.x * frame_.width, f.y * frame_.height);
    if (event.type == SDL_FINGERDOWN) {
        // Ids are reused: with fingers 1 and 2 down, lifting 1 makes the next finger 1 again.
        const int id = touches_.freeId(kFirstFingerId);
        fingers_[f.fingerId] = id;
        touches_.down(id, point);
        return;
    }
    auto it = fingers_.find(f.fingerId);
    // Going to the background empties the map, so a finger still on the glass afterwards is
    // ignored until it goes down anew.
    if (it == fingers_.end()) return;
    if (event.type == SDL_FINGERMOTION) {
        touches_.move(it->second, point);
        return;
    }
    touches_.up(it->second, point);
    fingers_.erase(it);
}

void WindowInput::key(const SDL_KeyboardEvent& key, bool pressed) {
    // A held key sends repeated presses; each one would lift the finger and put it down again.
    if (key.repeat) return;
    spoke::EventDispatcher& events = spoke::EventDispatcher::shared();
    switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        back(pressed);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Alt+Enter is the window's fullscreen; a release after it lifts nothing.
        if (pressed && (key.keysym.mod & KMOD_ALT)) break;
        mainButton(pressed);
        break;
    case SDLK_SPACE:
        mainButton(pressed);
        break;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        events.dispatchKey(spoke::Key::Menu, pressed);
        recordKey(spoke::Key::Menu, pressed);
        break;
    case SDLK_LEFT:
        arrow(Side::Left, pressed);
        break;
    case SDLK_RIGHT:
        arrow(Side::Right, pressed);
        break;
    default:
        break;
    }
}

void WindowInput::arrow(Side side, bool pressed) {
    const int id = arrowTouchId(side);
    const spoke::Key key = side == Side::Left ? spoke::Key::Left : spoke::Key::Right;
    if (!pressed) {
        // The tracker, not the current scene, tells how the press went out: if it put a finger
        // down, that finger is lifted, even when the scene has changed since. Otherwise the
        // release goes out as a key.
        if (!touches_.lift(id)) spoke::EventDispatcher::shared().dispatchKey(key, false);
        return;
    }
    const auto centre = controlButtonCentre(spoke::SceneRunner::shared().runningScene(), side);
    if (centre) {
        touches_.down(id, *centre);
    } else {
        spoke::EventDispatcher::shared().dispatchKey(key, true);
    }
}

void WindowInput::back(bool pressed) {
    spoke::EventDispatcher::shared().dispatchKey(spoke::Key::Back, pressed);
    recordKey(spoke::Key::Back, pressed);
}

// Return, Space and the controller's main control all end here. The press picks between the back
// key and a finger, and mainIsBack_ carries the choice to the release, because the pause menu may
// have closed in between.
void WindowInput::mainButton(bool pressed) {
    if (!pressed) {
        if (mainIsBack_) {
            mainIsBack_ = false;
            back(false);
        } else {
            // Does nothing when no finger is down, as after a press on a screen without a main
            // button.
            touches_.lift(kMainButtonTouchId);
        }
        return;
    }
    const spoke::Scene* scene = spoke::SceneRunner::shared().runningScene();
    if (isPauseMenuOpen(scene)) {
        mainIsBack_ = true;
        back(true);
        return;
    }
    // No centre means the screen has no main button, and the press is dropped.
    if (const auto centre = mainButtonCentre(scene)) touches_.down(kMainButtonTouchId, *centre);
}

void WindowInput::pad(PadChange change) {
    switch (change.control) {
    case PadControl::Left:
        arrow(Side::Left, change.pressed);
        break;
    case PadControl::Right:
        arrow(Side::Right, change.pressed);
        break;
    case PadControl::Main:
        mainButton(change.pressed);
        break;
    case PadControl::Back:
        back(change.pressed);
        break;
    case PadControl::Pause:
        // The back key pauses a ride (and, with its menu open, goes back to it); elsewhere it
        // would ask to quit, which a pause button never does.
        if (controlButtonCentre(spoke::SceneRunner::shared().runningScene(), Side::Left))
            back(change.pressed);
        break;
    }
}

void WindowInput::window(const SDL_WindowEvent& event) {
    // Shown and hidden are left out: X11 reports a new window hidden and shown again while it
    // maps, and an unmapped window loses the focus anyway.
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        // Minimising can bring both a focus loss and a minimise event; only the first one acts.
        if (lifecycle_.inBackground()) return;
        // The tracker is handed over on the next line, so the SDL ids pointing into it are dropped
        // too; a stale entry could later move or lift a new finger that was given the same id.
        fingers_.clear();
        lifecycle_.toBackground(touches_);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        lifecycle_.toForeground();
        break;
    default:
        break;
    }
}

} // namespace launcher
