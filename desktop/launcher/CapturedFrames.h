#pragma once
#include "base/Ref.h"
#include "render/DrawList.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <vector>

namespace launcher {

// Stands before the off-screen renderer of a `--draw captured` run: a frame is kept (its draw
// list, view mapping and textures) instead of rasterised, and rasterised only when a screenshot
// takes it. The game's frames are built exactly as with every frame drawn, so the run and its
// trace are the same; only the pixels nobody looks at are never made. A glyph atlas only ever
// gains glyphs in cells no earlier frame uses, so a kept frame draws later as it would have then.
class CapturedFrames : public spoke::Renderer {
  public:
    explicit CapturedFrames(spoke::Renderer& target) : target_(target) {}

    spoke::Size pixelSize() const override { return target_.pixelSize(); }
    void setViewMapping(float pixelsPerPoint, spoke::Vec2 originPoints) override;
    void drawFrame(const spoke::DrawList& list, spoke::Rgb clearColour) override;
    bool savePng(const std::string& path) override;
    int lastFrameDrawCalls() const override { return target_.lastFrameDrawCalls(); }

  private:
    spoke::Renderer& target_;
    spoke::DrawList kept_;
    // The kept frame's textures stay alive until it is replaced, even when the scene that drew
    // them has gone since.
    std::vector<spoke::Ref<spoke::Texture>> keptTextures_;
    spoke::Rgb keptClear_{};
    float pixelsPerPoint_ = 1;
    spoke::Vec2 origin_;
    bool rasterised_ = true;
};

} // namespace launcher
