/*
 * Turns the calls a renderer submitted into ready SDL calls at construction, so that draw() only
 * walks a vector and switches on the kind. The constructor reads the last frame's vertices and
 * calls, so the renderer must have drawn that frame first. Vertices and calls are held here; the
 * SDL renderer, the surface and the textures are borrowed and must outlive this object.
 */
#pragma once
#include "render/sdl/QuadBlit.h"
#include "render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <utility>
#include <vector>

namespace bench {

// The calls floor: the calls our renderer made for its last frame, replayed from calls prepared
// beforehand, and nothing else. It shows what choosing the calls costs, not whether cheaper
// calls exist: that is the picture floor's (PictureFloor.h).
class CheapestCallsFloor {
  public:
    explicit CheapestCallsFloor(spoke::SdlRenderer& renderer)
        : renderer_(renderer.sdlRenderer()), surface_(renderer.surface()) {
        vertices_ = renderer.submittedVertices();
        int longest = 0;
        for (spoke::SdlRenderer::Call call : renderer.submittedCalls()) {
            SDL_Rect from = call.source;
            SDL_Texture* copy = nullptr;
            if (call.kind == spoke::SdlRenderer::Call::Kind::Copy)
                copy = renderer.uploads().get(call.texture, call.copyKind, &call.source, &from);
            else if (call.texture && call.kind == spoke::SdlRenderer::Call::Kind::Geometry)
                copy = renderer.uploads().get(call.texture);
            // A copy is drawn from the rectangle the upload lookup leaves in `from`; the other
            // kinds keep their own source. The loop variable is a copy, so the renderer's list
            // stays as it was.
            call.source = from;
            calls_.push_back(Prepared{call, copy});
            longest = std::max(longest, call.quadCount);
        }
        // One index list, sized for the longest call, serves each geometry call, because draw()
        // passes a vertex pointer already moved to that call's first corner. Quad 1 adds 4, 5, 6,
        // 5, 7, 6.
        for (int q = 0; q < longest; ++q) {
            for (int corner : {0, 1, 2, 1, 3, 2})
                indices_.push_back(q * 4 + corner);
        }
    }

    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        bool flushed = false;
        for (const Prepared& p : calls_) {
            const spoke::SdlRenderer::Call& c = p.call;
            if (c.kind != spoke::SdlRenderer::Call::Kind::Blit) flushed = false;
            switch (c.kind) {
            case spoke::SdlRenderer::Call::Kind::Blit:
                // blitQuad works on the surface directly while SDL may still hold queued calls, so
                // these are flushed first to keep the drawing order. One flush serves a run of
                // blits; any other kind of call resets the flag.
                if (!std::exchange(flushed, true)) SDL_RenderFlush(renderer_);
                spoke::blitQuad(*surface_, *c.texture,
                                *reinterpret_cast<const SDL_Vertex(*)[4]>(vertices_.data() + c.firstVertex));
                break;
            case spoke::SdlRenderer::Call::Kind::Copy:
                SDL_SetTextureColorMod(p.texture, c.colour.r, c.colour.g, c.colour.b);
                SDL_SetTextureAlphaMod(p.texture, c.colour.a);
                SDL_RenderCopyF(renderer_, p.texture, &c.source, &c.target);
                break;
            case spoke::SdlRenderer::Call::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer_,
                                           c.colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
                SDL_RenderFillRectF(renderer_, &c.target);
                break;
            case spoke::SdlRenderer::Call::Kind::Geometry:
                SDL_RenderGeometry(renderer_, p.texture, vertices_.data() + c.firstVertex, c.quadCount * 4,
                                   indices_.data(), c.quadCount * 6);
                break;
            }
        }
        SDL_RenderFlush(renderer_);
    }
    std::size_t callCount() const { return calls_.size(); }

  private:
    struct Prepared {
        spoke::SdlRenderer::Call call;
        SDL_Texture* texture;
    };
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Prepared> calls_;
};

} // namespace bench
