/*
 * Turns a scene into points a finger can press, asking the scene's nodes through dynamic_cast. A
 * ride answers for itself; any other scene is searched down its tree for a main button. Main
 * button points and the screen's middle go through onAPixel, while control button centres are
 * returned unrounded.
 */
#include "launcher/ControlButtons.h"

#include "Game/RideProbe.h"
#include "Screens/MainButton.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Node.h"

#include <cmath>

namespace launcher {
namespace {

// The main button of the topmost visible screen in the tree that has one.
std::optional<spoke::Rect> topmostMainButton(const spoke::Node* node) {
    if (!node->isVisible()) return std::nullopt;
    std::optional<spoke::Rect> found;
    if (const auto* screen = dynamic_cast<const MainButton*>(node)) found = screen->mainButtonBox();
    // Later and deeper finds replace earlier ones: with buttons under children 0 and 2, the one
    // under child 2 wins.
    for (const spoke::Node* child : node->children())
        if (auto above = topmostMainButton(child)) found = above;
    return found;
}

} // namespace

std::optional<spoke::Vec2> controlButtonCentre(const spoke::Node* scene, Side side) {
    const auto* ride = dynamic_cast<const RideProbe*>(scene);
    // A null scene ends here too, as dynamic_cast of null gives null.
    if (!ride) return std::nullopt;
    const spoke::Rect box =
        ride->controlButtonBox(side == Side::Left ? RideProbe::Button::Left : RideProbe::Button::Right);
    return spoke::Vec2(box.midX(), box.midY());
}

std::optional<spoke::Vec2> mainButtonCentre(const spoke::Node* scene) {
    if (!scene) return std::nullopt;
    if (const auto* ride = dynamic_cast<const RideProbe*>(scene)) {
        if (ride->isWaitingForTap() && !ride->isPauseMenuOpen()) return screenMiddle();
        return std::nullopt;
    }
    const std::optional<spoke::Rect> box = topmostMainButton(scene);
    if (!box) return std::nullopt;
    return onAPixel(spoke::Vec2(box->midX(), box->midY()));
}

bool isPauseMenuOpen(const spoke::Node* scene) {
    const auto* ride = dynamic_cast<const RideProbe*>(scene);
    return ride && ride->isPauseMenuOpen();
}

spoke::Vec2 onAPixel(spoke::Vec2 point) {
    const spoke::View* view = spoke::SceneRunner::shared().view();
    if (!view) return point;
    const spoke::Vec2 pixel = view->pointToPixel(point);
    // Rounding happens in pixels, not points: where a point spans 2 pixels from origin 0, 10.3
    // becomes 20.6, then 21, then 10.5.
    return view->pixelToPoint({std::round(pixel.x), std::round(pixel.y)});
}

spoke::Vec2 screenMiddle() {
    const spoke::Size window = spoke::SceneRunner::shared().windowSize();
    return onAPixel({window.width / 2, window.height / 2});
}

} // namespace launcher
