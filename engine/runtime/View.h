#pragma once
#include "base/Geometry.h"

#include <string>

namespace spoke {

// How the design resolution maps onto the frame. Fixed width: the design width spans the
// full frame width, the vertical scale equals the horizontal one, and the design height
// becomes the frame height divided by that scale, rounded up.
enum class ResolutionPolicy { FixedWidth };

// The view: the frame in pixels, the design resolution in points and the content scale
// (texture pixels per point).
class View {
  public:
    // Until a design resolution is set, the design is the frame itself, one pixel a point.
    View(std::string name, Size framePixels);

    const std::string& name() const { return name_; }
    Size frameSize() const { return frame_; }
    void setFrameSize(Size framePixels);

    void setDesignResolution(Size design, ResolutionPolicy policy);
    // The design size after the policy: the window size of the game, in points.
    Size designSize() const { return design_; }
    Size visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return {}; }
    Rect visibleRect() const { return {0, 0, design_.width, design_.height}; }
    // Pixels per design point.
    float pointScale() const { return scale_; }

    void setContentScale(float scale) { contentScale_ = scale; }
    float contentScale() const { return contentScale_; }

    // A device position (pixels, origin top-left) in design points (origin bottom-left).
    Vec2 pixelToPoint(Vec2 pixel) const;
    Vec2 pointToPixel(Vec2 point) const;

  private:
    void apply();
    std::string name_;
    Size frame_;
    Size requested_;
    Size design_;
    float scale_ = 1;
    float contentScale_ = 1;
};

} // namespace spoke
