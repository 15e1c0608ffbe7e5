// What the title and result screens do as they enter the stage against when their fade in has
// finished, the result's label colours and sizes, and the help book on the taller phone.
#include "Screens/ClearLayer.h"
#include "Screens/HelpLayer.h"
#include "Screens/TitleLayer.h"

#include "screens_fixture.h"

#include "Game/GameScene.h"
#include "Utils/PrivateUserDefault.h"
#include "ride_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using spoke::Node;

constexpr int kNewBadgeTag = 23;
constexpr int kBestLabelTag = 26;
constexpr int kResultLayerTag = 1;
constexpr int kScoreBlockTag = 9;
constexpr int kScoreFigureTag = 10;
constexpr int kScoreUnitTag = 11;
constexpr int kTopThreeTitleTag = 16;
constexpr int kFirstRowTag = 18;
constexpr int kNewRecordTag = 21;
constexpr int kCloseMenuTag = 1;
constexpr int kPageTag = 2;
constexpr float kTitleFadeSeconds = 0.8f;
constexpr float kResultFadeSeconds = 0.3f;
// Frames of a 0.3 s fade at 60 frames a second, and one to spare.
constexpr int kShortFadeFrames = 19;

class ScreenMomentTest : public screens::ScreenTest {
  protected:
    // Something on screen already, so the screen under test comes in through a real fade.
    void SetUp() override {
        ScreenTest::SetUp();
        show(spoke::Scene::create());
        runFrames(1);
        forget();
    }
    static void fadeTo(spoke::Scene* scene, float seconds) {
        spoke::SceneRunner::shared().replaceSceneWithFade(scene, seconds);
    }
};

TEST_F(ScreenMomentTest, TheTitleSetsItsLabelAndMusicOnEnteringAndItsBadgeAfterTheFade) {
    PrivateUserDefault::setNormalBestScore(1, 512.0f);
    auto* title = static_cast<TitleLayer*>(TitleLayer::scene());
    fadeTo(title, kTitleFadeSeconds);
    runFrames(1);
    ASSERT_TRUE(spoke::SceneRunner::shared().isInTransition());
    EXPECT_EQ(host_.callsOf("onSceneEnter"), std::vector<std::string>{"onSceneEnter(1)"});
    EXPECT_EQ(textOf(title->childByTag(kBestLabelTag)), "5.12 m");
    EXPECT_EQ(audio("playMusic", "BGM_Title.mp3"), 1);
    EXPECT_FALSE(title->childByTag(kNewBadgeTag)) << "the badge waits for the fade to end";

    runFrames(screens::kLongFadeFrames);
    ASSERT_FALSE(spoke::SceneRunner::shared().isInTransition());
    EXPECT_TRUE(title->childByTag(kNewBadgeTag));
    EXPECT_EQ(audio("playMusic", "BGM_Title.mp3"), 1) << "the music started once";
}

TEST_F(ScreenMomentTest, TheResultShowsItsFiguresOnEnteringAndPlaysAndCountsAfterTheFade) {
    GameScene::setBestPoint(GameMode::Normal, 1, 512);
    spoke::Scene* scene = ClearLayer::sceneWithResult(GameMode::Normal, 512);
    Node* layer = scene->childByTag(kResultLayerTag);
    fadeTo(scene, kResultFadeSeconds);
    runFrames(1);
    ASSERT_TRUE(spoke::SceneRunner::shared().isInTransition());
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"onSceneEnter(2)"});
    EXPECT_EQ(textOf(layer->childByTag(kFirstRowTag)), "5.12 m");
    EXPECT_TRUE(layer->childByTag(kNewRecordTag)->isVisible());
    EXPECT_EQ(audio("playMusic", "BGM_Result.mp3"), 0) << "the music waits for the fade to end";
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 0);

    runFrames(kShortFadeFrames);
    ASSERT_FALSE(spoke::SceneRunner::shared().isInTransition());
    EXPECT_EQ(audio("playMusic", "BGM_Result.mp3"), 1);
    EXPECT_EQ(host_.callsOf("reportFlurryWithGameCount"),
              std::vector<std::string>{"reportFlurryWithGameCount(1)"});
    EXPECT_EQ(host_.callsOf("showOptionalAd"), std::vector<std::string>{"showOptionalAd(1)"});
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 1);
}

// A label of the result screen: black on the cream top-3 panel, white on the dark result panel.
struct LabelLook {
    const char* name;
    std::vector<int> path; // tags from the layer down
    spoke::Rgb colour;
    float size;
};

TEST_F(ScreenMomentTest, TheResultLabelsHaveTheirColoursAndSizes) {
    GameScene::setBestPoint(GameMode::Normal, 1, 900);
    GameScene::setBestPoint(GameMode::Normal, 2, 512);
    GameScene::setBestPoint(GameMode::Normal, 3, 300);
    spoke::Scene* scene = ClearLayer::sceneWithResult(GameMode::Normal, 512);
    show(scene);
    Node* layer = scene->childByTag(kResultLayerTag);
    const LabelLook looks[] = {
        {"score figure", {kScoreBlockTag, kScoreFigureTag}, spoke::kWhite, 40},
        {"score unit", {kScoreBlockTag, kScoreUnitTag}, spoke::kWhite, 30},
        {"top-3 title", {kTopThreeTitleTag}, spoke::kBlack, 18},
    };
    for (const LabelLook& look : looks) {
        Node* node = layer;
        for (int tag : look.path)
            node = node ? node->childByTag(tag) : nullptr;
        auto* label = dynamic_cast<spoke::Label*>(node);
        ASSERT_NE(label, nullptr) << look.name;
        EXPECT_EQ(label->colour(), look.colour) << look.name;
        EXPECT_EQ(label->fontConfig().size, look.size) << look.name;
    }
    int rowLabels = 0;
    for (Node* child : layer->children()) {
        if (child->tag() < kFirstRowTag || child->tag() > kFirstRowTag + 2) continue;
        auto* label = dynamic_cast<spoke::Label*>(child);
        ASSERT_NE(label, nullptr) << "row tag " << child->tag();
        EXPECT_EQ(label->colour(), spoke::kBlack) << "row " << textOf(label);
        EXPECT_EQ(label->fontConfig().size, 18) << "row " << textOf(label);
        ++rowLabels;
    }
    EXPECT_EQ(rowLabels, 6) << "a value and a numeral in each of the three rows";
}

// The help book on each upright phone: the backdrop stretched by the background rates so it
// covers the window, the page scaled by the smaller rate. The rates are kept for the life of a
// process, so each phone is measured in a fresh one.
using HelpScaleTest = screens::PhoneTest;

TEST_P(HelpScaleTest, TheBackdropIsStretchedToTheWindowAndThePageKeepsItsShape) {
    inFreshProcess([] {
        const spoke::Size window = spoke::SceneRunner::shared().windowSize();
        const float sx = window.width / 320, sy = window.height / 480;
        spoke::Scene* scene = spoke::Scene::create();
        spoke::SceneRunner::shared().runFirstScene(scene);
        HelpLayer* book = HelpLayer::create();
        scene->addChild(book, 28, 28);
        const Node* backdrop = book->childByTag(kCloseMenuTag)->children().front();
        EXPECT_FLOAT_EQ(backdrop->scaleX(), sx);
        EXPECT_FLOAT_EQ(backdrop->scaleY(), sy);
        EXPECT_FLOAT_EQ(worldBox(backdrop).size.height, window.height);
        const Node* page = book->childByTag(kPageTag);
        EXPECT_FLOAT_EQ(page->scaleX(), std::min(sx, sy));
        EXPECT_FLOAT_EQ(page->scaleY(), std::min(sx, sy));
    });
}

INSTANTIATE_TEST_SUITE_P(Phones, HelpScaleTest, ::testing::ValuesIn(screens::kPhones),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
