/*
 * Copies the latest frame's draw data and replays it through the target when a save asks for its
 * pixels.
 */
#include "launcher/CapturedFrames.h"

namespace launcher {

void CapturedFrames::setViewMapping(float pixelsPerPoint, spoke::Vec2 originPoints) {
    pixelsPerPoint_ = pixelsPerPoint;
    origin_ = originPoints;
}

void CapturedFrames::drawFrame(const spoke::DrawList& list, spoke::Rgb clearColour) {
    kept_ = list;
    keptClear_ = clearColour;
    keptTextures_.clear();
    for (const spoke::DrawBatch& batch : list.batches())
        if (batch.texture) keptTextures_.emplace_back(batch.texture);
    rasterised_ = false;
}

bool CapturedFrames::savePng(const std::string& path) {
    if (!rasterised_) {
        // The mapping is read here, so the one set last applies; a second save of the same frame
        // skips the drawing.
        target_.setViewMapping(pixelsPerPoint_, origin_);
        target_.drawFrame(kept_, keptClear_);
        rasterised_ = true;
    }
    return target_.savePng(path);
}

} // namespace launcher
