#include "runtime/View.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace spoke {

namespace {
// Keeps an exact quotient (1136 px / 2.0 = 568) from being rounded up by a rounding error.
constexpr double kRoundingSlack = 1e-4;
} // namespace

View::View(std::string name, Size framePixels) : name_(std::move(name)), frame_(framePixels) {
    apply();
}

void View::setFrameSize(Size framePixels) {
    frame_ = framePixels;
    apply();
}

void View::setDesignResolution(Size design, ResolutionPolicy) {
    requested_ = design;
    apply();
}

Vec2 View::pixelToPoint(Vec2 pixel) const {
    return {pixel.x / scale_, (frame_.height - pixel.y) / scale_};
}

Vec2 View::pointToPixel(Vec2 point) const {
    return {point.x * scale_, frame_.height - point.y * scale_};
}

void View::apply() {
    // Without a usable design width the frame itself is the design, one pixel a point.
    if (!(requested_.width > 0) || !(frame_.width > 0)) {
        scale_ = 1;
        design_ = frame_;
        return;
    }
    double scale = static_cast<double>(frame_.width) / requested_.width;
    double height = std::ceil(frame_.height / scale - kRoundingSlack);
    scale_ = static_cast<float>(scale);
    design_ = Size(requested_.width, static_cast<float>(std::max(0.0, height)));
}

} // namespace spoke
