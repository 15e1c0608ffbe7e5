#include "render/sdl/SdlRenderer.h"

#include "base/Log.h"
#include "render/DrawList.h"
#include "render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace spoke {
namespace {

constexpr int kIndicesPerQuad = 6;
constexpr int kVerticesPerQuad = 4;

bool initPngSaving() {
    static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    return ready;
}

// SDL 2.26's software rasteriser multiplies a triangle's doubled area (in half pixels) by its
// texel coordinates in 32-bit integers: a screen-sized quad from the far side of a large sheet
// overflows and reads outside the texture. Quads whose product comes near the limit are drawn
// as a grid of smaller quads, with half the limit as a margin.
constexpr double kSoftwareProductLimit = 1u << 30;
constexpr int kMaxPiecesPerSide = 64;

int softwarePiecesPerSide(const SDL_Vertex (&corners)[kVerticesPerQuad], Texture* texture) {
    if (!texture) return 1;
    float minX = corners[0].position.x, maxX = minX, minY = corners[0].position.y, maxY = minY;
    float texels = 0;
    for (const SDL_Vertex& v : corners) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
        texels = std::max({texels, std::abs(v.tex_coord.x) * static_cast<float>(texture->pixelWidth()),
                           std::abs(v.tex_coord.y) * static_cast<float>(texture->pixelHeight())});
    }
    const double product = 4.0 * (maxX - minX) * (maxY - minY) * (texels + 1);
    if (!(product >= kSoftwareProductLimit)) return 1;
    const double pieces = std::ceil(std::sqrt(product / kSoftwareProductLimit));
    return static_cast<int>(std::min(pieces, static_cast<double>(kMaxPiecesPerSide)));
}

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [&mix](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(mix(x, y))); };
    return SDL_Vertex{{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                      {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g),
                       mixByte(a.color.b, b.color.b), mixByte(a.color.a, b.color.a)},
                      {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// Appends the quad (corners TL, TR, BL, BR) as pieces x pieces quads in the same corner order.
void appendQuad(std::vector<SDL_Vertex>& out, const SDL_Vertex (&c)[kVerticesPerQuad], int pieces) {
    if (pieces == 1) {
        out.insert(out.end(), c, c + kVerticesPerQuad);
        return;
    }
    auto at = [&c, pieces](int i, int j) {
        const float s = static_cast<float>(i) / static_cast<float>(pieces);
        const float t = static_cast<float>(j) / static_cast<float>(pieces);
        return lerp(lerp(c[0], c[1], s), lerp(c[2], c[3], s), t);
    };
    for (int j = 0; j < pieces; ++j) {
        for (int i = 0; i < pieces; ++i) {
            out.push_back(at(i, j));
            out.push_back(at(i + 1, j));
            out.push_back(at(i, j + 1));
            out.push_back(at(i + 1, j + 1));
        }
    }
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
    // Only SDL's software rasteriser overflows on large textured triangles.
    const bool software = !isAccelerated();
    const std::vector<Vertex>& source = list.vertices();
    vertices_.clear();
    runs_.clear();
    for (const DrawBatch& batch : list.batches()) {
        if (batch.quadCount == 0) continue;
        Run run{batch.texture, static_cast<int>(vertices_.size()), 0};
        for (uint32_t q = 0; q < batch.quadCount; ++q) {
            SDL_Vertex corners[kVerticesPerQuad];
            for (int k = 0; k < kVerticesPerQuad; ++k) {
                const Vertex& v = source[batch.firstVertex + q * kVerticesPerQuad + k];
                SDL_Vertex& out = corners[k];
                out.position.x = (v.position.x - origin_.x) * scale_;
                out.position.y = frameHeight - (v.position.y - origin_.y) * scale_;
                out.color = SDL_Color{v.colour.r, v.colour.g, v.colour.b, v.colour.a};
                out.tex_coord.x = v.uv.x;
                out.tex_coord.y = v.uv.y;
            }
            const int pieces = software ? softwarePiecesPerSide(corners, batch.texture) : 1;
            appendQuad(vertices_, corners, pieces);
            run.quadCount += pieces * pieces;
        }
        growIndices(static_cast<std::size_t>(run.quadCount));
        runs_.push_back(run);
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
