#include "render/sdl/SdlRenderer.h"

#include "base/Log.h"
#include "render/DrawList.h"
#include "render/Texture.h"

#include <SDL_image.h>

namespace spoke {
namespace {

constexpr int kIndicesPerQuad = 6;
constexpr int kVerticesPerQuad = 4;

bool initPngSaving() {
    static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    return ready;
}

bool writePng(SDL_Surface* surface, const std::string& path) {
    initPngSaving();
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        log("screenshot failed: %s (%s)", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("off-screen target %dx%d failed: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("off-screen renderer failed: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window) {
        log("window renderer failed: no window");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        log("no accelerated renderer (%s), drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("window renderer failed: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : surface_(surface, SDL_FreeSurface), renderer_(renderer, SDL_DestroyRenderer), uploads_(renderer) {
    // Untextured quads (colour layers, fades) are translucent as often as not.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

Size SdlRenderer::pixelSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool SdlRenderer::isAccelerated() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
}

void SdlRenderer::setViewMapping(float pixelsPerPoint, Vec2 originPoints) {
    scale_ = pixelsPerPoint;
    origin_ = originPoints;
}

void SdlRenderer::drawFrame(const DrawList& list, Rgb clearColour) {
    convert(list);
    submit(clearColour, false);
    if (surface_) {
        SDL_RenderFlush(renderer_.get());
    } else {
        SDL_RenderPresent(renderer_.get());
    }
}

void SdlRenderer::convert(const DrawList& list) {
    const float frameHeight = pixelSize().height;
    const std::vector<Vertex>& source = list.vertices();
    vertices_.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Vertex& v = source[i];
        SDL_Vertex& out = vertices_[i];
        out.position.x = (v.position.x - origin_.x) * scale_;
        out.position.y = frameHeight - (v.position.y - origin_.y) * scale_;
        out.color = SDL_Color{v.colour.r, v.colour.g, v.colour.b, v.colour.a};
        out.tex_coord.x = v.uv.x;
        out.tex_coord.y = v.uv.y;
    }
    runs_.clear();
    for (const DrawBatch& batch : list.batches()) {
        if (batch.quadCount == 0) continue;
        growIndices(batch.quadCount);
        runs_.push_back(
            Run{batch.texture, static_cast<int>(batch.firstVertex), static_cast<int>(batch.quadCount)});
    }
}

void SdlRenderer::growIndices(std::size_t quadCount) {
    std::size_t built = indices_.size() / kIndicesPerQuad;
    if (built >= quadCount) return;
    indices_.resize(quadCount * kIndicesPerQuad);
    for (std::size_t q = built; q < quadCount; ++q) {
        // Corners arrive as TL, TR, BL, BR: two triangles that share the TR-BL diagonal.
        int base = static_cast<int>(q) * kVerticesPerQuad;
        int* out = &indices_[q * kIndicesPerQuad];
        out[0] = base + 0;
        out[1] = base + 1;
        out[2] = base + 2;
        out[3] = base + 1;
        out[4] = base + 3;
        out[5] = base + 2;
    }
}

void SdlRenderer::submit(Rgb clearColour, bool replay) {
    lastClear_ = clearColour;
    SDL_SetRenderDrawColor(renderer_.get(), clearColour.r, clearColour.g, clearColour.b, 255);
    SDL_RenderClear(renderer_.get());
    drawCalls_ = 0;
    for (const Run& run : runs_) {
        SDL_Texture* copy = nullptr;
        if (run.texture) {
            if (replay && !uploads_.has(run.texture)) continue;
            copy = uploads_.get(run.texture);
            if (!copy) continue;
        }
        SDL_RenderGeometry(renderer_.get(), copy, vertices_.data() + run.firstVertex,
                           run.quadCount * kVerticesPerQuad, indices_.data(),
                           run.quadCount * kIndicesPerQuad);
        ++drawCalls_;
    }
}

bool SdlRenderer::savePng(const std::string& path) {
    if (surface_) return writePng(surface_.get(), path);
    // A window's back buffer is undefined once presented: draw the last frame again, unshown.
    submit(lastClear_, true);
    Size size = pixelSize();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(size.width), static_cast<int>(size.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        log("screenshot failed: %s (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) log("screenshot failed: %s (%s)", path.c_str(), SDL_GetError());
    ok = ok && writePng(shot, path);
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace spoke
