#pragma once
#include "base/Geometry.h"

#include <string>

namespace spoke {

class DrawList;

// Where frames go: a window or an off-screen surface. Design points are mapped to pixels with
// the view's scale; y is up in the game and down on screen.
class Renderer {
  public:
    virtual ~Renderer() = default;

    // Size of the target in pixels.
    virtual Size pixelSize() const = 0;
    // Pixels per design point and the design point drawn at the bottom-left pixel.
    virtual void setViewMapping(float pixelsPerPoint, Vec2 originPoints) = 0;
    // Clears to the colour, draws every quad in order, and shows the result (a window) or keeps
    // it for readback (off-screen).
    virtual void drawFrame(const DrawList& list, Rgb clearColour) = 0;
    // Writes the last drawn frame as a PNG; false (with a log line) on failure.
    virtual bool savePng(const std::string& path) = 0;
    // Number of draw calls made by the last frame.
    virtual int lastFrameDrawCalls() const = 0;
};

} // namespace spoke
