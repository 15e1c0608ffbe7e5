#include "AppDelegate.h"

#include "Game/GameScene.h"
#include "Platform/NativeInterface.h"
#include "Screens/ClearLayer.h"
#include "Screens/ScreenFlow.h"
#include "Screens/TitleLayer.h"
#include "Utils/ScreenLook.h"
#include "Utils/SoundManager.h"

#include "FrameRate.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/SpriteFrame.h"

#include <memory>
#include <string>
#include <vector>

using namespace spoke;

namespace {

const char* const kViewName = "Brimly Game";
// Only for a host that brings no view of its own: the phone the desktop opens by default.
constexpr Size kFallbackFramePixels{640, 960};
constexpr Size kPortraitDesign{320, 480};
constexpr Size kLandscapeDesign{480, 320};
// Height in pixels of the screen the art is drawn for (640 x 960 upright, 960 x 640 on its side).
constexpr float kPortraitArtHeight = 960;
constexpr float kLandscapeArtHeight = 640;

const std::vector<std::string> kSearchPaths = {"particle", "images", "data", "fonts", "sounds"};
const std::vector<std::string> kMusic = {"BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"};
const std::vector<std::string> kEffects = {"SE_Enter.mp3", "Jingel_Gameover.mp3", "SE_Cheer.mp3",
                                           "SE_Crash.mp3", "SE_Pistol.mp3"};
const std::vector<std::string> kSheets = {"main_gameimage.plist", "title_gameimage.plist",
                                          "help_gameimage.plist"};

// The first asset the screens cannot be drawn without that is not among the assets ("the font
// fonts/x.ttf"); empty when all are there. Without one the game would play black screens.
std::string firstMissingAsset() {
    auto missing = [](const std::string& name) { return ResourcePaths::shared().resolve(name).empty(); };
    for (const std::string& sheet : kSheets) {
        if (missing(sheet)) return "the sprite sheet " + sheet;
    }
    if (missing(ClearLayer::kSheet)) return std::string("the sprite sheet ") + ClearLayer::kSheet;
    if (missing(kGameFont)) return std::string("the font ") + kGameFont;
    if (missing(ClearLayer::kParticles))
        return std::string("the particle description ") + ClearLayer::kParticles;
    return {};
}

// A run that has started and not ended is what the pause menu protects.
bool runInProgress() {
    GameScene* scene = GameScene::sharedGameScene();
    return scene && scene->getRide().isInProgress();
}

} // namespace

void AppDelegate::configureView(View& view) {
    // Written as "not taller than wide" so that a frame size that is not a number counts as
    // landscape too.
    const Size frame = view.frameSize();
    const bool portrait = frame.width < frame.height;
    const Size design = portrait ? kPortraitDesign : kLandscapeDesign;
    view.setContentScale((portrait ? kPortraitArtHeight : kLandscapeArtHeight) / design.height);
    view.setDesignResolution(design, ResolutionPolicy::FixedWidth);
    ResourcePaths::shared().setSearchPaths(kSearchPaths);
}

void AppDelegate::nameScreens() {
    addScreen(Screen::Title, [](const ScreenArgs&) { return TitleLayer::scene(); });
    addScreen(Screen::Play, [](const ScreenArgs& args) { return GameScene::sceneWithGameMode(args.mode); });
    addScreen(Screen::Result,
              [](const ScreenArgs& args) { return ClearLayer::sceneWithResult(args.mode, args.score); });
}

bool AppDelegate::onLaunchFinished() {
    SceneRunner& runner = SceneRunner::shared();
    if (!runner.view()) runner.setView(std::make_unique<View>(kViewName, kFallbackFramePixels));
    View* view = runner.view();
    runner.setAnimationInterval(kFrameInterval);
    configureView(*view);
    setMissingAsset(firstMissingAsset());
    if (!missingAsset().empty()) return false;

    const Size window = runner.windowSize();
    spoke::logDebug("windowSize %f x %f", static_cast<double>(window.width),
                    static_cast<double>(window.height));
    setWindowSize(window.width, window.height);

    AudioEngine& audio = AudioEngine::shared();
    for (const std::string& music : kMusic)
        audio.preloadMusic(music);
    for (const std::string& effect : kEffects)
        SoundManager::getInstance()->preLoadSound(effect);
    for (const std::string& sheet : kSheets) {
        if (!SpriteFrameCache::shared().addSheet(sheet)) {
            setMissingAsset("the sprite sheet " + sheet);
            return false;
        }
    }

    nameScreens();
    runner.runFirstScene(makeScreen(Screen::Title));
    return true;
}

void AppDelegate::onEnteredBackground() {
    if (runInProgress()) GameScene::sharedGameScene()->pauseGame();
    SceneRunner::shared().pauseMainLoop();
    SceneRunner::shared().stopDrawing();
    SoundManager::getInstance()->pauseAll();
}

void AppDelegate::onWillEnterForeground() {
    SceneRunner& runner = SceneRunner::shared();
    if (runInProgress()) {
        // The pause menu went up on the way out: the run stays frozen and silent until the
        // player picks a button.
        runner.pauseMainLoop();
    } else {
        runner.resumeMainLoop();
        SoundManager::getInstance()->resumeAll();
    }
    runner.startDrawing();
}

extern "C" void spokeGameInit() {
    logTagged(LogPriority::Debug, "main", "%s", __func__);
    // The one application lives until the process ends.
    if (!Application::instance()) new AppDelegate;
}
