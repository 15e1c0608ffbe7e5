#pragma once
#include "render/Renderer.h"
#include "render/sdl/TextureUpload.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace spoke {

class Texture;

// The SDL2 renderer: quads go to SDL_RenderGeometry, one call per batch, from vertex and index
// buffers that keep their capacity from frame to frame. Two targets: a window (accelerated when
// the machine has it, software otherwise) and an off-screen surface drawn in software, for
// headless runs and screenshots.
class SdlRenderer : public Renderer {
  public:
    // An off-screen target of that many pixels; null (with a log line) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // A renderer that draws into the window; null (with a log line) on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Size pixelSize() const override;
    void setViewMapping(float pixelsPerPoint, Vec2 originPoints) override;
    void drawFrame(const DrawList& list, Rgb clearColour) override;
    bool savePng(const std::string& path) override;
    int lastFrameDrawCalls() const override { return drawCalls_; }

    // SDL's renderer behind this one.
    SDL_Renderer* sdlRenderer() const { return renderer_.get(); }
    // The off-screen target's pixels; null for a window.
    SDL_Surface* surface() const { return surface_.get(); }
    // The uploaded copies of the textures drawn so far.
    TextureUpload& uploads() { return uploads_; }
    // True when SDL draws on the GPU rather than in software.
    bool isAccelerated() const;

    // One geometry call of the last frame: its texture and its quads in submittedVertices().
    struct Run {
        Texture* texture;
        int firstVertex;
        int quadCount;
    };
    // The last frame's geometry exactly as handed to SDL (large quads already split on software
    // renderers), for measuring against the bare SDL calls.
    const std::vector<SDL_Vertex>& submittedVertices() const { return vertices_; }
    const std::vector<Run>& submittedRuns() const { return runs_; }

  private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void convert(const DrawList& list);
    void growIndices(std::size_t quadCount);
    // Clears and issues one geometry call per run. A replay skips runs whose texture has been
    // destroyed since the frame was listed.
    void submit(Rgb clearColour, bool replay);

    // Declared in this order so the texture copies go before the renderer, and it before its surface.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_; // null for a window
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
    TextureUpload uploads_;
    float scale_ = 1;
    Vec2 origin_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_; // six per quad from the run's first vertex, for the longest run so far
    std::vector<Run> runs_;
    Rgb lastClear_{0, 0, 0};
    int drawCalls_ = 0;
};

} // namespace spoke
