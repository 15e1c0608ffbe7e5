#include "screens_fixture.h"

#include "Game/GameScene.h"
#include "Screens/ClearLayer.h"
#include "Screens/TitleLayer.h"
#include "base/Object.h"
#include "render/TextureCache.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using screens::ScreenTest;
using spoke::SpriteFrameCache;
using spoke::TextureCache;

constexpr int kLoops = 100;
constexpr int kLoopsThroughTheButtons = 3;
constexpr int kRetryMenuTag = 24;
constexpr int kLowerMenuTag = 23;
constexpr int kMainMenuTag = 7;
constexpr int kStartTag = 14;
// With no input the rider falls within ten seconds; the result follows 2.3 s later.
constexpr int kLongestRunFrames = 600 + 3 * 60;

// What a screen that came and went could have left behind.
struct Footprint {
    long objects;
    std::size_t textures;
    std::size_t frames;
    std::size_t listeners;
    bool operator==(const Footprint& other) const {
        return objects == other.objects && textures == other.textures && frames == other.frames &&
               listeners == other.listeners;
    }
};
std::ostream& operator<<(std::ostream& out, const Footprint& f) {
    return out << f.objects << " objects, " << f.textures << " textures, " << f.frames << " frames, "
               << f.listeners << " listeners";
}

Footprint footprint() {
    return {spoke::Object::liveCount(), TextureCache::shared().count(),
            SpriteFrameCache::shared().frameCount(), spoke::EventDispatcher::shared().listenerCount()};
}

class ScreenLoopTest : public ScreenTest {
  protected:
    // A scene takes over at once; the one before is freed when the frame ends.
    static void replaceWith(spoke::Scene* scene) {
        spoke::SceneRunner::shared().replaceScene(scene);
        runFrames(2);
    }
    static bool titleSheetLoaded() {
        return SpriteFrameCache::shared().hasSheet("title_gameimage.plist") ||
               TextureCache::shared().contains("title_gameimage.png");
    }
    static bool resultSheetLoaded() {
        return SpriteFrameCache::shared().hasSheet("ending_gameimage.plist") ||
               TextureCache::shared().contains("ending_gameimage.png");
    }
    // Title, play, result (a record every other time), back to the title.
    static void loopBySceneReplacement(int loop) {
        replaceWith(GameScene::sceneWithGameMode(GameMode::Normal));
        EXPECT_FALSE(titleSheetLoaded()) << "loop " << loop << ": the title has gone";
        replaceWith(ClearLayer::sceneWithResult(GameMode::Normal, loop % 2 ? 512.0f : 0.0f));
        replaceWith(TitleLayer::scene());
        EXPECT_FALSE(resultSheetLoaded()) << "loop " << loop << ": the result screen has gone";
    }
    static void waitFor(const std::string& className, int frames) {
        for (int i = 0; i < frames && running()->className() != className; ++i)
            runFrames(1);
        runFrames(screens::kLongFadeFrames);
        ASSERT_EQ(running()->className(), className);
        ASSERT_FALSE(spoke::SceneRunner::shared().isInTransition());
    }
    // The first button of a menu of the result screen, or null.
    static spoke::Node* resultButton(int menuTag) {
        spoke::Node* layer = running()->childByTag(1);
        spoke::Node* menu = layer ? layer->childByTag(menuTag) : nullptr;
        return menu && !menu->children().empty() ? menu->children().front() : nullptr;
    }
    // The title's start button, or null.
    static spoke::Node* startButton() {
        spoke::Node* menu = running()->childByTag(kMainMenuTag);
        return menu ? menu->childByTag(kStartTag) : nullptr;
    }
    // Taps the node, which must be there.
    static void tapFound(spoke::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(node);
    }
};

TEST_F(ScreenLoopTest, AHundredLoopsThroughTheScreensLeaveMemoryWhereItWas) {
    show(TitleLayer::scene());
    runFrames(2);
    loopBySceneReplacement(0); // fonts and sounds are opened on their first use and kept
    const Footprint settled = footprint();
    for (int loop = 1; loop <= kLoops; ++loop) {
        loopBySceneReplacement(loop);
        ASSERT_EQ(footprint(), settled) << "after loop " << loop;
    }
}

TEST_F(ScreenLoopTest, LoopsThroughTheButtonsWithRealRunsLeaveMemoryWhereItWas) {
    show(TitleLayer::scene());
    runFrames(2);
    Footprint settled{};
    for (int loop = 0; loop <= kLoopsThroughTheButtons; ++loop) {
        SCOPED_TRACE("loop " + std::to_string(loop));
        ASSERT_NO_FATAL_FAILURE(tapFound(startButton()));
        ASSERT_NO_FATAL_FAILURE(waitFor("GameScene", 1));
        EXPECT_FALSE(titleSheetLoaded()) << "loop " << loop;
        ASSERT_NO_FATAL_FAILURE(tapFound(running()->childByTag(GameScene::kTapToStartTag)));
        ASSERT_NO_FATAL_FAILURE(waitFor("Scene", kLongestRunFrames));
        ASSERT_TRUE(dynamic_cast<ClearLayer*>(running()->childByTag(1))) << "loop " << loop;
        // Retry once, then back to the title from the result of that run.
        ASSERT_NO_FATAL_FAILURE(tapFound(resultButton(kRetryMenuTag)));
        ASSERT_NO_FATAL_FAILURE(waitFor("GameScene", 1));
        EXPECT_FALSE(resultSheetLoaded()) << "loop " << loop;
        ASSERT_NO_FATAL_FAILURE(tapFound(running()->childByTag(GameScene::kTapToStartTag)));
        ASSERT_NO_FATAL_FAILURE(waitFor("Scene", kLongestRunFrames));
        ASSERT_NO_FATAL_FAILURE(tapFound(resultButton(kLowerMenuTag)));
        ASSERT_NO_FATAL_FAILURE(waitFor("TitleLayer", 1));
        runFrames(1);
        EXPECT_FALSE(resultSheetLoaded()) << "loop " << loop;
        if (loop == 0) {
            settled = footprint();
            continue;
        }
        ASSERT_EQ(footprint(), settled) << "after loop " << loop;
    }
    EXPECT_EQ(host_.callsOf("showOptionalAd").size(), 2u * (kLoopsThroughTheButtons + 1));
}

} // namespace
