#include "render/sdl/SdlRenderer.h"

#include "base/Log.h"
#include "render/DrawList.h"
#include "render/Texture.h"
#include "render/sdl/Coverage.h"
#include "render/sdl/QuadBlit.h"
#include "render/sdl/WindowPixels.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace spoke {
namespace {

constexpr int kIndicesPerQuad = 6;
constexpr int kVerticesPerQuad = 4;
constexpr std::size_t kReservedQuads = 256;
// How far from a whole texel a copy's texture edge may lie (the float error of a sheet's uv).
constexpr float kTexelSlack = 0.01f;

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

// Quads whose corners all lie on one spot (within this many pixels or texels) or share a colour.
constexpr float kSameSpot = 1e-3f;

bool same(float a, float b) {
    return std::abs(a - b) < kSameSpot;
}

bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Every draw blends, so a quad transparent at all four corners changes no pixel.
bool isInvisible(const SDL_Vertex (&c)[kVerticesPerQuad]) {
    return c[0].color.a == 0 && c[1].color.a == 0 && c[2].color.a == 0 && c[3].color.a == 0;
}

CopyKind copyKindOf(SDL_Color c, const SDL_Rect& source, const SDL_FRect& target) {
    CopyKind kind = kPlainCopy;
    if ((c.r & c.g & c.b) != 255) kind |= kColourModulated;
    if (c.a != 255) kind |= kAlphaModulated;
    if (static_cast<float>(source.w) != target.w || static_cast<float>(source.h) != target.h)
        kind |= kStretched;
    return kind;
}

// An unrotated, unmirrored quad of one colour whose texture runs the same way as the screen:
// what a copy or a fill draws (corners TL, TR, BL, BR in pixels, y down).
bool isUpright(const SDL_Vertex (&c)[kVerticesPerQuad]) {
    const bool rectangle = same(c[0].position.y, c[1].position.y) && same(c[2].position.y, c[3].position.y) &&
                           same(c[0].position.x, c[2].position.x) && same(c[1].position.x, c[3].position.x) &&
                           c[1].position.x > c[0].position.x && c[2].position.y > c[0].position.y;
    const bool texels =
        same(c[0].tex_coord.x, c[2].tex_coord.x) && same(c[1].tex_coord.x, c[3].tex_coord.x) &&
        same(c[0].tex_coord.y, c[1].tex_coord.y) && same(c[2].tex_coord.y, c[3].tex_coord.y) &&
        c[1].tex_coord.x > c[0].tex_coord.x && c[2].tex_coord.y > c[0].tex_coord.y;
    return rectangle && texels && sameColour(c[0].color, c[1].color) && sameColour(c[0].color, c[2].color) &&
           sameColour(c[0].color, c[3].color);
}

// The pixels the upright quad covers, as SDL's software geometry fills them (from the pixel its
// edge falls in); false when there are none. SDL's software copy and fill truncate to whole
// pixels toward zero, which differs left of and above the frame: these already are whole.
bool wholePixels(const SDL_Vertex (&c)[kVerticesPerQuad], SDL_FRect& out) {
    const float left = std::floor(c[0].position.x), right = std::floor(c[1].position.x);
    const float top = std::floor(c[0].position.y), bottom = std::floor(c[2].position.y);
    out = SDL_FRect{left, top, right - left, bottom - top};
    return out.w > 0 && out.h > 0;
}

// The texels of the upright quad; false when its texture coordinates fall between texels,
// where only geometry samples as it does.
bool wholeTexels(const SDL_Vertex (&c)[kVerticesPerQuad], const Texture& texture, SDL_Rect& out) {
    const float w = static_cast<float>(texture.pixelWidth()), h = static_cast<float>(texture.pixelHeight());
    const float edges[4] = {c[0].tex_coord.x * w, c[1].tex_coord.x * w, c[0].tex_coord.y * h,
                            c[2].tex_coord.y * h};
    int rounded[4];
    for (int i = 0; i < 4; ++i) {
        rounded[i] = static_cast<int>(std::lround(edges[i]));
        if (std::abs(edges[i] - static_cast<float>(rounded[i])) > kTexelSlack) return false;
    }
    out = SDL_Rect{rounded[0], rounded[2], rounded[1] - rounded[0], rounded[3] - rounded[2]};
    return out.w > 0 && out.h > 0;
}

// Written beside the file and moved into place once whole: a full disk leaves no cut-off
// picture under the name asked for. The file's close is checked too, since what the last
// buffered write held reaches the disk only then.
bool writePng(SDL_Surface* surface, const std::string& path) {
    initPngSaving();
    const std::string partial = path + ".partial";
    SDL_RWops* out = SDL_RWFromFile(partial.c_str(), "wb");
    if (!out) {
        log("screenshot failed: %s (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG_RW(surface, out, 0) == 0;
    const std::string why = saved ? "" : IMG_GetError();
    const bool closed = SDL_RWclose(out) == 0;
    if (saved && closed && std::rename(partial.c_str(), path.c_str()) == 0) return true;
    log("screenshot failed: %s (%s)", path.c_str(),
        !why.empty() ? why.c_str()
        : closed     ? std::strerror(errno)
                     : SDL_GetError());
    std::remove(partial.c_str());
    return false;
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

std::unique_ptr<SdlRenderer> SdlRenderer::createForSoftwareWindow(SDL_Window* window, int width, int height) {
    if (!window) {
        log("window renderer failed: no window");
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> frame = createOffscreen(width, height);
    if (!frame) return nullptr;
    frame->shown_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    // The copy the window shows is in the window's own format where we convert to it, so that
    // SDL copies it unconverted.
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    const Uint32 format = isWindowFormatCopied(windowFormat) ? windowFormat : Uint32{SDL_PIXELFORMAT_RGBA32};
    if (frame->shown_)
        frame->shownFrame_.reset(
            SDL_CreateTexture(frame->shown_.get(), format, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!frame->shownFrame_) {
        log("software window renderer failed: %s", SDL_GetError());
        return nullptr;
    }
    // The frame covers its part of the window: its pixels replace what was there.
    SDL_SetTextureBlendMode(frame->shownFrame_.get(), SDL_BLENDMODE_NONE);
    return frame;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : surface_(surface, SDL_FreeSurface), renderer_(renderer, SDL_DestroyRenderer),
      uploads_(renderer, surface) {
    // Room for a busy screen from the first frame on: a screen that draws more than the one
    // before it does not grow the buffers in its first steady frames.
    vertices_.reserve(kReservedQuads * kVerticesPerQuad);
    calls_.reserve(kReservedQuads);
    growIndices(kReservedQuads);
}

SdlRenderer::~SdlRenderer() = default;

Size SdlRenderer::pixelSize() const {
    int w = 0, h = 0;
    // A window that scales its frame to fit draws the frame at its logical size.
    SDL_RenderGetLogicalSize(renderer_.get(), &w, &h);
    if (w == 0 || h == 0) SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

SDL_Renderer* SdlRenderer::windowRenderer() const {
    if (shown_) return shown_.get();
    return surface_ ? nullptr : renderer_.get();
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
    if (surface_) SDL_RenderFlush(renderer_.get());
    if (SDL_Renderer* window = windowRenderer()) {
        compose();
        SDL_RenderPresent(window);
    }
}

void SdlRenderer::compose() {
    SDL_Renderer* window = windowRenderer();
    if (shown_ && !copyToWindowSurface()) showScaled();
    if (overlay_) overlay_(window);
}

bool SdlRenderer::copyToWindowSurface() {
    // Everything SDL was asked to draw on the window is drawn before the frame's pixels go in.
    SDL_RenderFlush(shown_.get());
    SDL_Surface* out = SDL_GetWindowSurface(SDL_RenderGetWindow(shown_.get()));
    if (!out || out->w != surface_->w || out->h != surface_->h || !isWindowFormatCopied(out->format->format))
        return false;
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    copyToWindowFormat(*surface_, out->format->format, out->pixels, out->pitch);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    return true;
}

void SdlRenderer::showScaled() {
    SDL_Renderer* window = shown_.get();
    // Bars of the clear colour where the window is not the frame's shape.
    SDL_SetRenderDrawColor(window, lastClear_.r, lastClear_.g, lastClear_.b, 255);
    SDL_RenderClear(window);
    Uint32 format = 0;
    SDL_QueryTexture(shownFrame_.get(), &format, nullptr, nullptr, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(shownFrame_.get(), nullptr, &pixels, &pitch) == 0) {
        copyToWindowFormat(*surface_, format, pixels, pitch);
        SDL_UnlockTexture(shownFrame_.get());
    }
    SDL_RenderCopy(window, shownFrame_.get(), nullptr, nullptr);
}

void SdlRenderer::convert(const DrawList& list) {
    frame_ = pixelSize();
    const float frameHeight = frame_.height;
    // Only SDL's software rasteriser overflows on large textured triangles.
    const bool software = !isAccelerated();
    const VertexSpan source = list.vertices();
    vertices_.clear();
    calls_.clear();
    for (const DrawBatch& batch : list.batches()) {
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
            addQuad(batch.texture, corners, software);
        }
    }
}

void SdlRenderer::addQuad(Texture* texture, const SDL_Vertex (&corners)[kVerticesPerQuad], bool software) {
    if (isInvisible(corners)) return;
    Call call{};
    if (!isUpright(corners)) return addBlitOrGeometry(texture, corners, software);
    if (!wholePixels(corners, call.target)) return; // covers no pixel centre
    call.colour = corners[0].color;
    if (!texture) {
        call.kind = Call::Kind::Fill;
        calls_.push_back(call);
        return;
    }
    // SDL's software copy stretches a target that sticks out of the frame through a temporary
    // surface: such quads stay geometry, which clips as it goes.
    const bool fits = call.target.x >= 0 && call.target.y >= 0 &&
                      call.target.x + call.target.w <= frame_.width &&
                      call.target.y + call.target.h <= frame_.height;
    if (!wholeTexels(corners, *texture, call.source) ||
        (!fits && (call.source.w != call.target.w || call.source.h != call.target.h)))
        return addBlitOrGeometry(texture, corners, software);
    call.kind = Call::Kind::Copy;
    call.texture = texture;
    call.copyKind = copyKindOf(call.colour, call.source, call.target);
    // Blending an opaque quad changes nothing but its cost; only software pays for it.
    if (software && call.colour.a == 255 && uploads_.isOpaque(texture, call.source))
        call.copyKind |= kUnblended;
    // On the off-screen surface our own blit draws every blended copy from the texture's
    // pixels: SDL would need a whole copy of each sheet, and one more for each way it tints,
    // fades or stretches (see TextureUpload.h). Only opaque rectangles go to SDL, unblended.
    if (surface_ && !(call.copyKind & kUnblended)) return addBlitOrGeometry(texture, corners, software);
    calls_.push_back(call);
}

void SdlRenderer::addBlitOrGeometry(Texture* texture, const SDL_Vertex (&corners)[kVerticesPerQuad],
                                    bool software) {
    if (!surface_ || !texture || !isBlittable(corners)) return addGeometry(texture, corners, software);
    Call call{};
    call.kind = Call::Kind::Blit;
    call.texture = texture;
    call.firstVertex = static_cast<int>(vertices_.size());
    call.quadCount = 1;
    vertices_.insert(vertices_.end(), corners, corners + kVerticesPerQuad);
    calls_.push_back(call);
}

void SdlRenderer::addGeometry(Texture* texture, const SDL_Vertex (&corners)[kVerticesPerQuad],
                              bool software) {
    if (calls_.empty() || calls_.back().kind != Call::Kind::Geometry || calls_.back().texture != texture) {
        Call call{};
        call.kind = Call::Kind::Geometry;
        call.texture = texture;
        call.firstVertex = static_cast<int>(vertices_.size());
        calls_.push_back(call);
    }
    const int pieces = software ? softwarePiecesPerSide(corners, texture) : 1;
    appendQuad(vertices_, corners, pieces);
    calls_.back().quadCount += pieces * pieces;
    growIndices(static_cast<std::size_t>(calls_.back().quadCount));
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

bool SdlRenderer::isOpaque(const Call& call) {
    switch (call.kind) {
    case Call::Kind::Copy:
        return (call.copyKind & kUnblended) != 0;
    case Call::Kind::Fill:
        return call.colour.a == 255;
    default:
        return false;
    }
}

SDL_FRect SdlRenderer::bounds(const Call& call) const {
    if (call.kind == Call::Kind::Copy || call.kind == Call::Kind::Fill) return call.target;
    const SDL_Vertex* v = vertices_.data() + call.firstVertex;
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < call.quadCount * kVerticesPerQuad; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    return SDL_FRect{std::floor(minX), std::floor(minY), std::ceil(maxX) - std::floor(minX) + 1,
                     std::ceil(maxY) - std::floor(minY) + 1};
}

bool SdlRenderer::clearIsHidden() const {
    constexpr int kMostLayers = 8;
    SDL_FRect layers[kMostLayers];
    int count = 0;
    const SDL_FRect frame{0, 0, frame_.width, frame_.height};
    for (const Call& call : calls_) {
        SDL_FRect box = bounds(call);
        if (isOpaque(call)) {
            if (count == kMostLayers) return false;
            layers[count++] = box;
            if (isCovered(frame, layers, count)) return true;
            continue;
        }
        // A blended quad over a pixel no opaque layer has covered yet shows the clear colour.
        SDL_FRect shown;
        if (SDL_IntersectFRect(&box, &frame, &shown) && !isCovered(shown, layers, count)) return false;
    }
    return false;
}

void SdlRenderer::submit(Rgb clearColour, bool replay) {
    SDL_Renderer* r = renderer_.get();
    lastClear_ = clearColour;
    // Under opaque layers that cover the frame the clear is never seen.
    cleared_ = !clearIsHidden();
    if (cleared_) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, clearColour.r, clearColour.g, clearColour.b, 255);
        SDL_RenderClear(r);
    }
    drawCalls_ = 0;
    for (const Call& call : calls_) {
        if (call.kind == Call::Kind::Blit) {
            // Our own pixels go in after everything SDL has been handed so far.
            if (&call == calls_.data() || (&call - 1)->kind != Call::Kind::Blit) SDL_RenderFlush(r);
            blitQuad(*surface_, *call.texture,
                     *reinterpret_cast<const SDL_Vertex(*)[kVerticesPerQuad]>(vertices_.data() +
                                                                              call.firstVertex));
            ++drawCalls_;
            continue;
        }
        SDL_Texture* copy = nullptr;
        SDL_Rect from = call.source;
        if (call.texture) {
            if (replay && !uploads_.has(call.texture)) continue;
            copy = call.kind == Call::Kind::Copy
                       ? uploads_.get(call.texture, call.copyKind, &call.source, &from)
                       : uploads_.get(call.texture);
            if (!copy) continue;
        }
        switch (call.kind) {
        case Call::Kind::Copy:
            SDL_SetTextureColorMod(copy, call.colour.r, call.colour.g, call.colour.b);
            SDL_SetTextureAlphaMod(copy, call.colour.a);
            SDL_RenderCopyF(r, copy, &from, &call.target);
            break;
        case Call::Kind::Fill:
            SDL_SetRenderDrawBlendMode(r, call.colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, call.colour.r, call.colour.g, call.colour.b, call.colour.a);
            SDL_RenderFillRectF(r, &call.target);
            break;
        case Call::Kind::Blit:
            break;
        case Call::Kind::Geometry:
            // Untextured geometry blends by the draw blend mode, which fills and the clear set.
            if (!copy) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(r, copy, vertices_.data() + call.firstVertex,
                               call.quadCount * kVerticesPerQuad, indices_.data(),
                               call.quadCount * kIndicesPerQuad);
            break;
        }
        ++drawCalls_;
    }
}

bool SdlRenderer::savePng(const std::string& path) {
    SDL_Renderer* window = windowRenderer();
    if (!window) return writePng(surface_.get(), path);
    // A window's back buffer is undefined once presented: draw the last frame again, unshown.
    if (!shown_) submit(lastClear_, true);
    compose();
    // The window as it shows the frame, bars and all: read with the scaling off, since SDL
    // reads a scaled viewport with sizes rounded in ways its getters do not repeat.
    int logicalWidth = 0, logicalHeight = 0, width = 0, height = 0;
    SDL_RenderGetLogicalSize(window, &logicalWidth, &logicalHeight);
    SDL_RenderSetLogicalSize(window, 0, 0);
    SDL_GetRendererOutputSize(window, &width, &height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok =
        shot && SDL_RenderReadPixels(window, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    SDL_RenderSetLogicalSize(window, logicalWidth, logicalHeight);
    if (!ok) log("screenshot failed: %s (%s)", path.c_str(), SDL_GetError());
    ok = ok && writePng(shot, path);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

} // namespace spoke
