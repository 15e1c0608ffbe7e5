/*
 * Replays the renderer's last submitted calls, in their order, with bare SDL calls. The
 * constructor copies the calls and vertices and looks up every texture, so draw has no lookup or
 * building left to do. The renderer must have drawn the frame before this is constructed, and it
 * must outlive this object, which borrows its SDL renderer and textures.
 */
#pragma once
#include "render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <vector>

namespace bench {

// The floor a frame's rasterisation is held to: the quads our renderer drew last, each drawn
// again with the cheapest SDL call for it (a copy, a fill, or geometry for turned quads), from
// calls prepared beforehand, and nothing else.
class CheapestCallsFloor {
  public:
    explicit CheapestCallsFloor(spoke::SdlRenderer& renderer) : renderer_(renderer.sdlRenderer()) {
        vertices_ = renderer.submittedVertices();
        int longest = 0;
        for (const spoke::SdlRenderer::Call& call : renderer.submittedCalls()) {
            SDL_Texture* copy =
                call.texture
                    ? renderer.uploads().get(call.texture, call.kind == spoke::SdlRenderer::Call::Kind::Copy
                                                               ? call.copyKind
                                                               : spoke::kPlainCopy)
                    : nullptr;
            calls_.push_back(Prepared{call, copy});
            // One index list, long enough for the longest call, serves all geometry calls.
            longest = std::max(longest, call.quadCount);
        }
        for (int q = 0; q < longest; ++q) {
            // Two triangles per quad that share the edge between corners 1 and 2; quad 1 gives 4,
            // 5, 6 and 5, 7, 6.
            for (int corner : {0, 1, 2, 1, 3, 2})
                indices_.push_back(q * 4 + corner);
        }
    }

    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Prepared& p : calls_) {
            const spoke::SdlRenderer::Call& c = p.call;
            switch (c.kind) {
            case spoke::SdlRenderer::Call::Kind::Copy:
                // Colour and alpha modulation stay on the texture, so a texture shared by several
                // calls needs them set each time.
                SDL_SetTextureColorMod(p.texture, c.colour.r, c.colour.g, c.colour.b);
                SDL_SetTextureAlphaMod(p.texture, c.colour.a);
                SDL_RenderCopyF(renderer_, p.texture, &c.source, &c.target);
                break;
            case spoke::SdlRenderer::Call::Kind::Fill:
                SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
                SDL_RenderFillRectF(renderer_, &c.target);
                break;
            case spoke::SdlRenderer::Call::Kind::Geometry:
                // The vertex pointer is moved to the call's first vertex, so indices start at 0
                // for each call: 3 quads use 12 vertices and the first 18 indices.
                SDL_RenderGeometry(renderer_, p.texture, vertices_.data() + c.firstVertex, c.quadCount * 4,
                                   indices_.data(), c.quadCount * 6);
                break;
            }
        }
        // SDL may queue draw commands; without the flush their work could fall outside the time
        // measured around draw.
        SDL_RenderFlush(renderer_);
    }
    std::size_t callCount() const { return calls_.size(); }

  private:
    struct Prepared {
        spoke::SdlRenderer::Call call;
        SDL_Texture* texture;
    };
    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Prepared> calls_;
};

} // namespace bench
