/*
 * Works a draw list out once into a vector of SDL calls, which draw() replays without further
 * decisions. The constructor turns each quad into pixel corners and hands it to add(), which picks
 * the simplest call that fits and falls back to geometry; dropWhatIsCovered() then sets where the
 * replay starts. Colour and blending are fixed on the textures when textureFor() makes them, so
 * copies change no state while drawing. The SDL renderer is borrowed and must outlive this object.
 */
#pragma once
#include "render/DrawList.h"
#include "render/Texture.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace bench {

// The floor a drawn frame is held to: the same picture drawn by the cheapest SDL call for each
// quad, whatever that call allocates, from calls worked out beforehand and from textures of the
// floor's own, one for each way a texture is drawn. An upright quad is a copy (unblended when
// its texels and colour are opaque) or a fill, a turned one a rotated copy (SDL_RenderCopyExF),
// a shaded one geometry; the calls under the last opaque layer that covers the frame are left
// out, and so is the clear.
class PictureFloor {
  public:
    PictureFloor(SDL_Renderer* renderer, const spoke::DrawList& list, float pixelsPerPoint)
        : renderer_(renderer) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        frameWidth_ = static_cast<float>(w);
        frameHeight_ = static_cast<float>(h);
        const spoke::VertexSpan source = list.vertices();
        for (const spoke::DrawBatch& batch : list.batches()) {
            for (uint32_t q = 0; q < batch.quadCount; ++q) {
                SDL_Vertex c[4];
                for (int k = 0; k < 4; ++k) {
                    const spoke::Vertex& v = source[batch.firstVertex + q * 4 + k];
                    // List positions run upwards and SDL pixels downwards, so y is taken from the
                    // frame height: at scale 2 in a 960-pixel frame, y = 100 becomes 960 - 200 =
                    // 760.
                    c[k] = SDL_Vertex{
                        {v.position.x * pixelsPerPoint, frameHeight_ - v.position.y * pixelsPerPoint},
                        {v.colour.r, v.colour.g, v.colour.b, v.colour.a},
                        {v.uv.x, v.uv.y}};
                }
                add(batch.texture, c);
            }
        }
        dropWhatIsCovered();
    }
    ~PictureFloor() {
        for (auto& [key, texture] : textures_)
            SDL_DestroyTexture(texture);
    }
    // A copy would destroy the same textures a second time.
    PictureFloor(const PictureFloor&) = delete;
    PictureFloor& operator=(const PictureFloor&) = delete;

    void draw() {
        if (!covered_) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        for (std::size_t i = first_; i < calls_.size(); ++i) {
            const Call& c = calls_[i];
            switch (c.kind) {
            case Kind::Copy:
                SDL_RenderCopyF(renderer_, c.texture, &c.source, &c.target);
                break;
            case Kind::TurnedCopy:
                SDL_RenderCopyExF(renderer_, c.texture, &c.source, &c.target, c.degrees, nullptr, c.flip);
                break;
            case Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer_, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
                SDL_RenderFillRectF(renderer_, &c.target);
                break;
            case Kind::Geometry:
                SDL_RenderGeometry(renderer_, c.texture, c.corners, 4, kIndices, 6);
                break;
            }
        }
        SDL_RenderFlush(renderer_);
    }
    std::size_t callCount() const { return calls_.size() - first_; }
    bool drawsTheClear() const { return !covered_; }

  private:
    enum class Kind { Copy, TurnedCopy, Fill, Geometry };
    // The kind decides which fields count: geometry reads texture and corners; a fill reads
    // target, colour and opaque; copies read texture, source and target, and a turned one also
    // degrees and flip. `opaque` also marks a call that may hide what lies below it.
    struct Call {
        Kind kind;
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_FRect target{};
        SDL_Color colour{};
        double degrees = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool opaque = false;
        SDL_Vertex corners[4];
    };
    // Corners run top left, top right, bottom left, bottom right, so the two triangles share the
    // edge from 1 to 2.
    static constexpr int kIndices[6] = {0, 1, 2, 1, 3, 2};

    static bool near(float a, float b) { return std::abs(a - b) < 1e-3f; }
    static bool sameColour(SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }

    // True when every texel of the rectangle is opaque.
    static bool opaqueTexels(const spoke::Texture& texture, const SDL_Rect& r) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (texture.pixels()[y * texture.pitch() + x * spoke::Texture::kBytesPerPixel + 3] != 255)
                    return false;
        return true;
    }

    // The floor's own SDL texture of that texture for one way of drawing it.
    SDL_Texture* textureFor(spoke::Texture* texture, SDL_Color c, bool opaque) {
        // Colour and blend mode are state of an SDL texture, so each combination needs its own: a
        // sheet drawn both white and red is uploaded twice. The pixels are read on first use only.
        auto key = std::make_tuple(texture, c.r, c.g, c.b, c.a, opaque);
        auto found = textures_.find(key);
        if (found != textures_.end()) return found->second;
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           texture->pixelWidth(), texture->pixelHeight());
        SDL_UpdateTexture(t, nullptr, texture->pixels(), texture->pitch());
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        textures_[key] = t;
        return t;
    }

    void add(spoke::Texture* texture, const SDL_Vertex (&c)[4]) {
        if (c[0].color.a == 0 && c[1].color.a == 0 && c[2].color.a == 0 && c[3].color.a == 0) return;
        Call call{};
        call.colour = c[0].color;
        const bool oneColour = sameColour(c[0].color, c[1].color) && sameColour(c[0].color, c[2].color) &&
                               sameColour(c[0].color, c[3].color);
        // Edges must follow the axes and texture coordinates must grow with the pixels, because
        // SDL_RenderCopyF can neither turn nor mirror. An upright but mirrored sprite fails here
        // and becomes a turned copy of 0 degrees with a flip.
        const bool upright =
            near(c[0].position.y, c[1].position.y) && near(c[0].position.x, c[2].position.x) &&
            c[1].position.x > c[0].position.x && c[2].position.y > c[0].position.y &&
            near(c[0].tex_coord.y, c[1].tex_coord.y) && near(c[0].tex_coord.x, c[2].tex_coord.x) &&
            (!texture || (c[1].tex_coord.x > c[0].tex_coord.x && c[2].tex_coord.y > c[0].tex_coord.y));
        if (oneColour && !texture && upright) {
            call.kind = Kind::Fill;
            // Both edges are floored rather than the width, so neighbours meet without gap or
            // overlap: a quad from 10.6 to 20.4 fills 10 to 20, and the next one starts at 20.
            call.target = SDL_FRect{std::floor(c[0].position.x), std::floor(c[0].position.y),
                                    std::floor(c[1].position.x) - std::floor(c[0].position.x),
                                    std::floor(c[2].position.y) - std::floor(c[0].position.y)};
            call.opaque = call.colour.a == 255;
            calls_.push_back(call);
            return;
        }
        if (oneColour && texture) {
            const float w = static_cast<float>(texture->pixelWidth()),
                        h = static_cast<float>(texture->pixelHeight());
            // Coordinates fall along a mirrored quad, so the smaller one starts the source. In a
            // texture 512 texels wide, 0.25 to 0.375 gives x = 128 and a width of 64.
            const float u0 = std::min(c[0].tex_coord.x, c[1].tex_coord.x),
                        u1 = std::max(c[0].tex_coord.x, c[1].tex_coord.x);
            const float v0 = std::min(c[0].tex_coord.y, c[2].tex_coord.y),
                        v1 = std::max(c[0].tex_coord.y, c[2].tex_coord.y);
            call.source = SDL_Rect{
                static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(v0 * h)),
                static_cast<int>(std::lround((u1 - u0) * w)), static_cast<int>(std::lround((v1 - v0) * h))};
            // False when the picture lies sideways in the texture, which a source rectangle and a
            // flip cannot express; such a quad goes to geometry.
            const bool axisTexels =
                near(c[0].tex_coord.y, c[1].tex_coord.y) && near(c[0].tex_coord.x, c[2].tex_coord.x);
            if (upright) {
                call.kind = Kind::Copy;
                call.target = SDL_FRect{std::floor(c[0].position.x), std::floor(c[0].position.y),
                                        std::floor(c[1].position.x) - std::floor(c[0].position.x),
                                        std::floor(c[2].position.y) - std::floor(c[0].position.y)};
                // A single translucent texel keeps the copy blended, and the layers below it must
                // then still be drawn.
                call.opaque = call.colour.a == 255 && opaqueTexels(*texture, call.source);
                call.texture = textureFor(texture, call.colour, call.opaque);
                calls_.push_back(call);
                return;
            }
            const float ax = c[1].position.x - c[0].position.x, ay = c[1].position.y - c[0].position.y;
            const float bx = c[2].position.x - c[0].position.x, by = c[2].position.y - c[0].position.y;
            const float width = std::hypot(ax, ay), height = std::hypot(bx, by);
            // The edges must be perpendicular to within a thousandth of the product of their
            // lengths. The positive cross product rules out mirrored corners, which no rotation
            // can produce.
            const bool rectangle = width > 0 && height > 0 &&
                                   std::abs(ax * bx + ay * by) < 1e-3f * width * height &&
                                   ax * by - ay * bx > 0;
            if (axisTexels && rectangle) {
                call.kind = Kind::TurnedCopy;
                // Opposite corners give the centre, about which SDL turns the target when no pivot
                // is passed. Corners (100, 100), (100, 140), (80, 100) and (80, 140) give the
                // centre (90, 120), a 40 x 20 target at (70, 110) and an angle of 90 degrees,
                // clockwise on screen.
                const float midX = (c[0].position.x + c[3].position.x) / 2,
                            midY = (c[0].position.y + c[3].position.y) / 2;
                call.target = SDL_FRect{midX - width / 2, midY - height / 2, width, height};
                call.degrees = std::atan2(ay, ax) * 180 / 3.14159265358979;
                int flip = SDL_FLIP_NONE;
                if (c[1].tex_coord.x < c[0].tex_coord.x) flip |= SDL_FLIP_HORIZONTAL;
                if (c[2].tex_coord.y < c[0].tex_coord.y) flip |= SDL_FLIP_VERTICAL;
                call.flip = static_cast<SDL_RendererFlip>(flip);
                // Stays blended and not opaque: the target is the rectangle before turning, so
                // dropWhatIsCovered() could not tell from it which pixels are covered.
                call.texture = textureFor(texture, call.colour, false);
                calls_.push_back(call);
                return;
            }
        }
        call.kind = Kind::Geometry;
        // The vertices carry the colours here and SDL_RenderGeometry ignores a texture's
        // modulation, so one white texture serves every tint.
        call.texture = texture ? textureFor(texture, SDL_Color{255, 255, 255, 255}, false) : nullptr;
        for (int k = 0; k < 4; ++k)
            call.corners[k] = c[k];
        calls_.push_back(call);
    }

    // Starts the frame at the last opaque copy or fill that covers it whole.
    void dropWhatIsCovered() {
        // Walks from the topmost call down and stops at the first match. With covering layers at 1
        // and 4 of six calls, first_ becomes 4 and two calls remain. With no match, or an empty
        // list, first_ stays 0 and draw() clears the frame.
        for (std::size_t i = calls_.size(); i-- > 0;) {
            const Call& c = calls_[i];
            if (!c.opaque) continue;
            if (c.target.x <= 0 && c.target.y <= 0 && c.target.x + c.target.w >= frameWidth_ &&
                c.target.y + c.target.h >= frameHeight_) {
                first_ = i;
                covered_ = true;
                return;
            }
        }
    }

    SDL_Renderer* renderer_;
    float frameWidth_ = 0, frameHeight_ = 0;
    std::vector<Call> calls_;
    std::size_t first_ = 0;
    bool covered_ = false;
    // Owns the textures; calls_ only points at them.
    std::map<std::tuple<spoke::Texture*, Uint8, Uint8, Uint8, Uint8, bool>, SDL_Texture*> textures_;
};

} // namespace bench
