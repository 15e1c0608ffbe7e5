// One start-up of the game, or of a bare process that loads what the game loads before its
// first frame, printing the CLOCK_MONOTONIC time (in ms) at which that moment came. The caller
// notes the same clock before it starts the process; scripts/first_frame.py runs the two
// interleaved and compares them.
//
//   first_frame_probe game  the launcher in a window (headless without a display), the sound
//                           device, the embedded JVM (in a window on one core it starts once
//                           frame 0 is drawn) and the game: the time when frame 0 starts, everything it
//                           draws loaded
//   first_frame_probe bare  the same window (or off-screen surface) and sound device, the three
//                           shared sheets, the font and the eight sounds: the time when they
//                           are loaded
#include "audio/AudioEngine.h"
#include "base/ResourcePaths.h"
#include "launcher/GameWindow.h"
#include "launcher/Launcher.h"
#include "render/sdl/SdlRenderer.h"
#include "runtime/Application.h"
#include "runtime/SceneRunner.h"
#include "runtime/Scheduler.h"
#include "runtime/View.h"
#include "scene/FontAtlas.h"
#include "scene/Node.h"
#include "scene/SpriteFrame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
// What the game's launch and its title screen load: the search paths, the sheets, the sounds,
// and the title's labels in the font at the content scale of 2.
const std::vector<std::string> kSearchPaths = {"particle", "images", "data", "fonts", "sounds"};
const std::vector<std::string> kSheets = {"main_gameimage.plist", "title_gameimage.plist",
                                          "help_gameimage.plist"};
const std::vector<std::string> kMusic = {"BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"};
const std::vector<std::string> kEffects = {"SE_Enter.mp3", "Jingel_Gameover.mp3", "SE_Cheer.mp3",
                                           "SE_Crash.mp3", "SE_Pistol.mp3"};
constexpr const char* kFont = "fonts/Brimly_Basic.ttf";
constexpr int kFontPixels = 34;
// The scheduler's first callback comes at the start of frame 0, after the launch.
constexpr int kFrames = 1;

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void report(double ms) {
    std::printf("first_frame_ms %.3f\n", ms);
    std::fflush(stdout);
}

// A bare run that loads nothing would report a start-up of nothing: each file must be there.
bool found(const std::string& name) {
    if (!spoke::ResourcePaths::shared().resolve(name).empty()) return true;
    std::fprintf(stderr, "first_frame_probe bare: %s not found under %s\n", name.c_str(), BENCH_ASSETS);
    return false;
}

int bare() {
    std::string why;
    std::unique_ptr<launcher::GameWindow> window =
        launcher::GameWindow::open(kFrameWidth, kFrameHeight, 0, 0, why);
    std::unique_ptr<spoke::SdlRenderer> surface;
    if (!window) surface = spoke::SdlRenderer::createOffscreen(kFrameWidth, kFrameHeight);
    if (!window && !surface) return 1;
    // The asset folder the launcher uses when none is given.
    spoke::ResourcePaths::shared().setRoot(BENCH_ASSETS);
    spoke::ResourcePaths::shared().setSearchPaths(kSearchPaths);
    spoke::AudioEngine& audio = spoke::AudioEngine::shared();
    audio.openSoundDevice();
    for (const std::string& music : kMusic) {
        if (!found(music)) return 1;
        audio.preloadMusic(music);
    }
    for (const std::string& effect : kEffects) {
        if (!found(effect)) return 1;
        audio.preloadEffect(effect);
    }
    for (const std::string& sheet : kSheets) {
        if (!spoke::SpriteFrameCache::shared().addSheet(sheet)) {
            std::fprintf(stderr, "first_frame_probe bare: the sheet %s did not load\n", sheet.c_str());
            return 1;
        }
    }
    if (!spoke::FontCache::shared().atlas(kFont, kFontPixels)) {
        std::fprintf(stderr, "first_frame_probe bare: the font %s did not open\n", kFont);
        return 1;
    }
    report(monotonicMs());
    return 0;
}

spoke::Node* gWatcher = nullptr;

// The game's own start-up, and a watcher on the scheduler that notes when frame 0 is drawn.
void makeGameAndWatcher() {
    spokeGameInit();
    gWatcher = spoke::Node::create();
    gWatcher->retain();
    gWatcher->onEnterStage();
    spoke::Scheduler::shared().schedule(gWatcher, "first frame", 0, true,
                                        [](float) { report(monotonicMs()); });
}

int game() {
    launcher::Options options;
    options.frames = kFrames;
    // A fresh install each time, out of the user's own settings.
    std::string dataDir = "/tmp/first_frame_probe_XXXXXX";
    if (!mkdtemp(dataDir.data())) return 1;
    options.dataDir = dataDir;
    return launcher::launch(options, makeGameAndWatcher);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0) return bare();
    if (argc == 2 && std::strcmp(argv[1], "game") == 0) return game();
    std::fprintf(stderr, "usage: first_frame_probe game|bare\n");
    return 2;
}
