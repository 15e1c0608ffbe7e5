#include "Game/Object/TouchPoint.h"

#include <array>

namespace {
constexpr std::array<spoke::Rgb, 5> kTouchColours{{
    {255, 255, 0}, // yellow
    {0, 0, 255},   // blue
    {0, 255, 0},   // green
    {255, 0, 0},   // red
    {255, 0, 255}, // magenta
}};
} // namespace

TouchPoint* TouchPoint::touchPointWithParent(spoke::Node* parent) {
    return spoke::makePooled(new TouchPoint(), &TouchPoint::initWithParent, parent);
}

bool TouchPoint::initWithParent(spoke::Node* parent) {
    setContentSize(parent->contentSize());
    setAnchorPoint(spoke::Vec2(0, 0));
    return true;
}

spoke::Rgb TouchPoint::colourForTouchId(int id) {
    // Five ids have a colour of their own, 0 to 4; a negative id or 5 and above gets white.
    if (id < 0 || id >= static_cast<int>(kTouchColours.size())) return spoke::kWhite;
    return kTouchColours[id];
}

TouchPoint::TouchPoint() = default;
