#pragma once
#include "render/Renderer.h"
#include "render/sdl/TextureUpload.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

namespace spoke {

class Texture;

// The SDL2 renderer: each quad goes to the cheapest call that draws it. In a window, an upright,
// unmirrored quad of one colour is a copy (SDL_RenderCopyF, its colour and opacity through the
// texture's colour and alpha modulation) or, untextured, a fill (SDL_RenderFillRectF); the rest
// (rotated, mirrored or shaded quads) go to SDL_RenderGeometry, consecutive ones of a texture in
// one call. On the off-screen surface (which a software window draws on too), opaque rectangles
// are unblended SDL copies, fills are SDL's, and every other sprite of one colour is drawn by our
// own blit (render/sdl/QuadBlit.h); geometry is left for shaded quads. The clear is left out
// under opaque layers that cover the frame. All buffers keep their capacity from frame to frame.
// Three targets: a window drawn by SDL's renderer for it, an off-screen surface drawn in software
// (headless runs and screenshots), and a window shown from such a surface, for machines whose GPU
// is itself software: the frame is drawn as off-screen and copied to the window whole.
class SdlRenderer : public Renderer {
  public:
    // An off-screen target of that many pixels; null (with a log line) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // A renderer that draws into the window; null (with a log line) on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    // A renderer that draws frames of that many pixels off-screen and shows each on the window
    // through SDL's software renderer for it; null (with a log line) on failure.
    static std::unique_ptr<SdlRenderer> createForSoftwareWindow(SDL_Window* window, int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Size pixelSize() const override;
    void setViewMapping(float pixelsPerPoint, Vec2 originPoints) override;
    void drawFrame(const DrawList& list, Rgb clearColour) override;
    bool savePng(const std::string& path) override;
    int lastFrameDrawCalls() const override { return drawCalls_; }
    // False when opaque layers covered the last frame, so that it was not cleared first.
    bool lastFrameCleared() const { return cleared_; }

    // What a window draws over each frame before showing it (and into its screenshots), outside
    // the frame's draw list: the launcher's messages.
    void setOverlay(std::function<void(SDL_Renderer*)> overlay) { overlay_ = std::move(overlay); }

    // SDL's renderer that draws the frame.
    SDL_Renderer* sdlRenderer() const { return renderer_.get(); }
    // SDL's renderer that shows the frame on the window (its logical size scales the frame to
    // fit, the overlay draws on it); null off-screen.
    SDL_Renderer* windowRenderer() const;
    // The pixels the frame is drawn in, off-screen or for a software window; null when SDL's
    // window renderer draws it.
    SDL_Surface* surface() const { return surface_.get(); }
    // The uploaded copies of the textures drawn so far.
    TextureUpload& uploads() { return uploads_; }
    // True when SDL draws on the GPU rather than in software.
    bool isAccelerated() const;

    // One SDL call of the last frame.
    struct Call {
        enum class Kind { Copy, Fill, Geometry, Blit };
        Kind kind;
        Texture* texture;  // null for a fill and for untextured geometry
        SDL_Rect source;   // a copy's texels
        SDL_FRect target;  // a copy's or a fill's pixels, on whole pixels
        SDL_Color colour;  // a copy's modulation, a fill's colour
        CopyKind copyKind; // which SDL copy of the texture a copy draws from
        int firstVertex;   // geometry and blit: its quads in submittedVertices()
        int quadCount;
    };
    // The last frame's calls exactly as handed to SDL (large geometry quads already split on
    // software renderers), for measuring against the bare SDL calls.
    const std::vector<SDL_Vertex>& submittedVertices() const { return vertices_; }
    const std::vector<Call>& submittedCalls() const { return calls_; }

  private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void convert(const DrawList& list);
    // Adds a quad (corners in pixels) to the frame's calls as a copy, a fill or geometry.
    void addQuad(Texture* texture, const SDL_Vertex (&corners)[4], bool software);
    // A quad no SDL copy draws: our own blit where it can, geometry otherwise.
    void addBlitOrGeometry(Texture* texture, const SDL_Vertex (&corners)[4], bool software);
    void addGeometry(Texture* texture, const SDL_Vertex (&corners)[4], bool software);
    void growIndices(std::size_t quadCount);
    // True when the call covers every pixel it touches with its own colours.
    static bool isOpaque(const Call& call);
    // The pixels a call may touch.
    SDL_FRect bounds(const Call& call) const;
    // True when opaque layers cover the whole frame before any blended quad shows what lies
    // under it.
    bool clearIsHidden() const;
    // Clears and issues the frame's calls. A replay skips calls whose texture has been destroyed
    // since the frame was listed.
    void submit(Rgb clearColour, bool replay);
    // Puts the frame on the window, the overlay over it; not yet shown.
    void compose();
    // A software window of the frame's size takes the frame's pixels straight into its own;
    // false, with nothing done, for any other.
    bool copyToWindowSurface();
    // The frame scaled to fit the software window, through SDL's copy of it.
    void showScaled();

    // Declared in this order so the texture copies go before the renderer, and it before its surface.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_; // null for a window
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
    TextureUpload uploads_;
    float scale_ = 1;
    Vec2 origin_;
    Size frame_; // the target's pixels, read once a frame
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_; // six per quad from a call's first vertex, for the longest call so far
    std::vector<Call> calls_;
    Rgb lastClear_{0, 0, 0};
    std::function<void(SDL_Renderer*)> overlay_;
    int drawCalls_ = 0;
    bool cleared_ = true;
    // A software window's renderer and the copy of the frame it shows; null otherwise. Last, so
    // that they go first.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> shown_{nullptr, SDL_DestroyRenderer};
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> shownFrame_{nullptr, SDL_DestroyTexture};
};

} // namespace spoke
