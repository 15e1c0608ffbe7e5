// Plays a headless ride of the game and writes what each frame draws, for another renderer to
// draw the same frames (bench/love/ride/main.lua replays them in LÖVE; scripts/window_cpu.py
// compares the two in a window).
//
//   ride_draw_lists OUT [launcher options]   e.g. ride_draw_lists ride.txt --autopilot --seed 1
//                                            --reaction-ms 200 --frames 1200
//
// The run is the launcher's own headless run (--headless is added), with the frames still drawn
// on its off-screen surface. OUT is text, one line an item, numbers in pixels (y down):
//
//   t ID FILE                 texture ID's pixels, a PNG (the sheet's own file, or a copy of the
//                             pixels written beside OUT for a texture made in memory)
//   f R G B                   a frame begins, cleared to that colour
//   q ID (X Y U V R G B A)x4  a quad of texture ID (0: untextured), corners TL, TR, BL, BR; U V
//                             from 0 to 1; every quad blends by its alpha
//
// A texture whose pixels change (a glyph atlas that gains glyphs) is written again under a new ID.
#include "base/ResourcePaths.h"
#include "launcher/Launcher.h"
#include "render/DrawList.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "runtime/Application.h"
#include "runtime/SceneRunner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands before the headless run's renderer and writes each frame's quads as the renderer
// receives them, mapped to pixels as it maps them.
class DrawListWriter : public spoke::Renderer, public spoke::TextureObserver {
  public:
    DrawListWriter(spoke::Renderer& target, std::FILE* out, std::string outPath)
        : target_(target), out_(out), outPath_(std::move(outPath)) {
        spoke::TextureLifetime::addObserver(this);
    }
    ~DrawListWriter() { spoke::TextureLifetime::removeObserver(this); }
    DrawListWriter(const DrawListWriter&) = delete;
    DrawListWriter& operator=(const DrawListWriter&) = delete;

    spoke::Size pixelSize() const override { return target_.pixelSize(); }
    void setViewMapping(float pixelsPerPoint, spoke::Vec2 originPoints) override {
        scale_ = pixelsPerPoint;
        origin_ = originPoints;
        target_.setViewMapping(pixelsPerPoint, originPoints);
    }
    void drawFrame(const spoke::DrawList& list, spoke::Rgb clearColour) override {
        write(list, clearColour);
        target_.drawFrame(list, clearColour);
    }
    bool savePng(const std::string& path) override { return target_.savePng(path); }
    int lastFrameDrawCalls() const override { return target_.lastFrameDrawCalls(); }

    void textureDestroyed(const spoke::Texture* texture) override { written_.erase(texture); }
    void textureReady(spoke::Texture*) override {}

    bool failed() const { return failed_; }

  private:
    struct Written {
        int id;
        uint32_t version;
    };

    void write(const spoke::DrawList& list, spoke::Rgb clear) {
        const float height = target_.pixelSize().height;
        std::fprintf(out_, "f %d %d %d\n", clear.r, clear.g, clear.b);
        const spoke::VertexSpan vertices = list.vertices();
        for (const spoke::DrawBatch& batch : list.batches()) {
            const int id = batch.texture ? textureId(*batch.texture) : 0;
            for (uint32_t q = 0; q < batch.quadCount; ++q) {
                std::fprintf(out_, "q %d", id);
                for (uint32_t k = 0; k < 4; ++k) {
                    const spoke::Vertex& v = vertices[batch.firstVertex + q * 4 + k];
                    std::fprintf(out_, " %.4f %.4f %.6f %.6f %d %d %d %d",
                                 (v.position.x - origin_.x) * scale_,
                                 height - (v.position.y - origin_.y) * scale_, v.uv.x, v.uv.y, v.colour.r,
                                 v.colour.g, v.colour.b, v.colour.a);
                }
                std::fputc('\n', out_);
            }
        }
    }

    // The texture's ID, its pixels written first when they are new.
    int textureId(spoke::Texture& texture) {
        auto found = written_.find(&texture);
        if (found != written_.end() && found->second.version == texture.version()) return found->second.id;
        const int id = ++lastId_;
        written_[&texture] = Written{id, texture.version()};
        // A sheet read from a file is the file itself; what was made in memory is written out.
        std::string file = spoke::ResourcePaths::shared().resolve(texture.name());
        if (file.empty() || texture.version() != 1) file = writePixels(texture, id);
        std::fprintf(out_, "t %d %s\n", id, std::filesystem::absolute(file).c_str());
        return id;
    }

    std::string writePixels(spoke::Texture& texture, int id) {
        const std::string file = outPath_ + ".texture" + std::to_string(id) + ".png";
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(texture.pixels(), texture.pixelWidth(), texture.pixelHeight(),
                                               32, texture.pitch(), SDL_PIXELFORMAT_RGBA32);
        if (!surface || IMG_SavePNG(surface, file.c_str()) != 0) {
            std::fprintf(stderr, "ride_draw_lists: cannot write %s (%s)\n", file.c_str(), SDL_GetError());
            failed_ = true;
        }
        if (surface) SDL_FreeSurface(surface);
        return file;
    }

    spoke::Renderer& target_;
    std::FILE* out_;
    std::string outPath_;
    float scale_ = 1;
    spoke::Vec2 origin_;
    std::map<const spoke::Texture*, Written> written_;
    int lastId_ = 0;
    bool failed_ = false;
};

std::FILE* gOut = nullptr;
std::string gOutPath;
std::unique_ptr<DrawListWriter> gWriter;

// The launcher has set up its renderer when it makes the application: the writer goes before it.
void makeWrittenGame() {
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    gWriter = std::make_unique<DrawListWriter>(*runner.renderer(), gOut, gOutPath);
    runner.setRenderer(gWriter.get());
    spokeGameInit();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ride_draw_lists OUT [launcher options]\n");
        return 2;
    }
    gOutPath = argv[1];
    gOut = std::fopen(gOutPath.c_str(), "w");
    if (!gOut) {
        std::fprintf(stderr, "ride_draw_lists: cannot write %s\n", gOutPath.c_str());
        return 2;
    }
    std::vector<char*> args{argv[0], const_cast<char*>("--headless")};
    args.insert(args.end(), argv + 2, argv + argc);
    const int status =
        launcher::launchFromCommandLine(static_cast<int>(args.size()), args.data(), makeWrittenGame);
    const bool failed = gWriter && gWriter->failed();
    gWriter.reset();
    const bool closed = std::fclose(gOut) == 0;
    if (!closed) std::fprintf(stderr, "ride_draw_lists: cannot write %s whole\n", gOutPath.c_str());
    return status != 0 ? status : (failed || !closed ? 1 : 0);
}
