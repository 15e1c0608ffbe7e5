#include "Game/ControlPad.h"

#include "Utils/GameViewHelper.h"
#include "base/Platform.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Sprite.h"

namespace {

// The control buttons' fit to a screen, applied in order: every row whose frame height (in
// pixels) and device match rescales the buttons and raises them and the layer (points).
constexpr float kAnyHeight = 0;
constexpr float kKeepScale = 0;
struct ScreenFit {
    float frameHeight; // pixels, or kAnyHeight
    bool tabletOnly;
    float buttonScale; // or kKeepScale
    float buttonRaise; // points
    float layerRaise;  // points
};
constexpr ScreenFit kScreenFits[] = {
    {960, false, 0.9f, 11, 0},        // 3.5-inch phones
    {kAnyHeight, true, 0.8f, -11, 0}, // tablets
    {1136, false, 0.95f, 0, 0},       // 4-inch phones
    {1024, true, kKeepScale, 0, -20}, // tablets of 1024 pixels
};

// On its side the window leaves no room under the road: the buttons go just above the ground
// the wheel rolls on (0.32 of the height), at the two edges, clear of the rider 160 points from
// the left edge.
constexpr float kGroundTopShare = 0.32f;
constexpr float kLandscapeButtonScale = 0.8f;
constexpr float kLandscapeMargin = 8; // points from the window's edges and above the ground

void placeBesideTheRider(const ControlPad& pad, float width, float height) {
    for (spoke::Sprite* button : {pad.left, pad.right}) {
        button->setScale(kLandscapeButtonScale);
        const spoke::Size size = button->contentSize();
        const float halfWidth = size.width * kLandscapeButtonScale / 2;
        const float x =
            button == pad.left ? kLandscapeMargin + halfWidth : width - kLandscapeMargin - halfWidth;
        button->setPosition(x, kGroundTopShare * height + kLandscapeMargin +
                                   size.height * kLandscapeButtonScale / 2);
    }
}

} // namespace

ControlPad makeControlPad(spoke::Node& holder, float width, float height) {
    ControlPad pad;
    spoke::Vec2 scale = GameViewHelper::getBGScaleRate();
    pad.left = spoke::Sprite::createWithFrameName("main_btn_l.png");
    float leftWidth = pad.left->contentSize().width;
    pad.left->setPosition(static_cast<float>(width / 2 - leftWidth / 2 * 1.1), 0.17f * height);
    pad.right = spoke::Sprite::createWithFrameName("main_btn_r.png");
    float rightWidth = pad.right->contentSize().width;
    pad.right->setPosition(static_cast<float>(width / 2 + rightWidth / 2 * 1.1), 0.17f * height);

    for (spoke::Sprite* button : {pad.left, pad.right}) {
        button->setScale(scale.x, scale.y);
        holder.addChild(button, kControlButtonTag, kControlButtonTag);
    }

    spoke::Size frame = spoke::SceneRunner::shared().view()->frameSize();
    bool tablet = spoke::targetPlatform() == spoke::Platform::IPad;
    for (const ScreenFit& fit : kScreenFits) {
        if (fit.frameHeight != kAnyHeight && fit.frameHeight != frame.height) continue;
        if (fit.tabletOnly && !tablet) continue;
        for (spoke::Sprite* button : {pad.left, pad.right}) {
            if (fit.buttonScale != kKeepScale) button->setScale(fit.buttonScale);
            if (fit.buttonRaise != 0) button->setPosition(button->x(), button->y() + fit.buttonRaise);
        }
        pad.layerRaise += fit.layerRaise;
    }
    if (width > height) placeBesideTheRider(pad, width, height);
    return pad;
}
