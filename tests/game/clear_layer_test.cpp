/*
 * Shows the result screen for chosen scores and stored tables, then compares its labels, layout,
 * sounds, stored play count and host calls with what the run should give. The best table is stored
 * before the screen is built, because the rows, the badge and the review prompt follow from it.
 * Calls gather in host_ until forget() empties the record, so tests that compare a whole list call
 * it just before the tap or key press. Time passes through runFrames, which is why the prompt and
 * the fades are measured in frames. The landscape test covers the smaller layout, where rows and
 * badge are absent.
 */
#include "Screens/ClearLayer.h"

#include "screens_fixture.h"

#include "Game/GameScene.h"
#include "Screens/TitleLayer.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/VisibleRect.h"
#include "base/Ref.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace {

using screens::PhoneTest;
using spoke::Node;

// Besides finding the children, the tags fix what is drawn over what: the layout test expects the
// z-order of the screen's main children to equal their tags. Row i carries kFirstRowTag + i, so
// the two tags after the first row are taken as well.
constexpr int kNewRecordTag = ClearLayer::kNewRecordTag;
constexpr int kFirstRowTag = ClearLayer::kFirstRowTag;
constexpr int kMoreAppsTag = ClearLayer::kMoreAppsTag;
constexpr int kLowerMenuTag = ClearLayer::kLowerMenuTag;
constexpr int kRetryMenuTag = ClearLayer::kRetryMenuTag;
constexpr int kShareMenuTag = ClearLayer::kShareMenuTag;
constexpr int kParticlesTag = ClearLayer::kParticlesTag;
// The review prompt is asked for 1.0 s after the screen arrives: 60 frames, give or take one.
constexpr int kBeforeReview = 58;
// Together with 58 this leaves two frames on either side of the sixtieth, so a prompt that comes a
// frame early or late still passes.
constexpr int kAfterReview = 62;

// The cast to int lets the count be compared with plain int literals without mixing signed and
// unsigned.
int reviewsAsked(const recording_host::RecordingHost& host) {
    return static_cast<int>(host.callsOf("showReviewPopup").size());
}

// The TEST_P bodies below run once for each window in screens::kPhones, so an expected position
// has to be worked out from the window and the panels, not written as a fixed number.
class ResultTest : public PhoneTest {
  protected:
    // The result screen as the play scene leaves it: the best table is stored first.
    ClearLayer* showResult(float score, std::array<float, 3> best = {}) {
        // Places count from 1 and the array from 0, so place 1 takes best[0]. With the default
        // argument three zeros are stored.
        for (int place = 1; place <= 3; ++place)
            GameScene::setBestPoint(GameMode::Normal, place, best[place - 1]);
        spoke::Scene* scene = ClearLayer::sceneWithResult(GameMode::Normal, score);
        show(scene);
        // Gives null if the scene has no ClearLayer under that tag. The scene keeps the layer
        // alive, so a test that goes on using it after the scene has gone must hold it in a Ref.
        return dynamic_cast<ClearLayer*>(scene->childByTag(ClearLayer::kLayerTag));
    }
    // The value label and the rank numeral of a row, in the order they were added.
    static std::vector<Node*> row(const ClearLayer* layer, int index) {
        // Both labels of a row share one tag, so a lookup by tag could give just one of them; the
        // walk over the children collects the pair, with the value at index 0 and the rank at
        // index 1.
        std::vector<Node*> labels;
        for (Node* child : layer->children())
            if (child->tag() == kFirstRowTag + index) labels.push_back(child);
        return labels;
    }
    // The first button of a menu: the share, retry or title button.
    static Node* firstButton(const ClearLayer* layer, int menuTag) {
        // A missing menu and an empty one both give null. In the portrait lower menu the first
        // child is the title button; the button for more apps is found by its own tag.
        Node* menu = layer->childByTag(menuTag);
        return menu && !menu->children().empty() ? menu->children().front() : nullptr;
    }
};

// One finished run and what the screen must make of it. Scores are hundredths of a metre, so 512
// reads "5.12", and a place that holds 0 shows an empty value.
struct Result {
    const char* name;
    std::array<float, 3> best; // the table as stored after the run
    float score;
    const char* figure;
    std::array<const char*, 3> rows;
    bool record;
};

// The table already includes the run, so a record is a score equal to first place: 512 against 512
// counts, 512 against 900 does not. A run of 0 against a best of 0 is the exception and earns no
// badge.
const std::vector<Result> kResults = {
    {"first run", {512, 0, 0}, 512, "5.12", {"5.12 m", "", ""}, true},
    {"no distance", {0, 0, 0}, 0, "0.00", {"", "", ""}, false},
    {"equal to the best", {512, 300, 100}, 512, "5.12", {"5.12 m", "3.00 m", "1.00 m"}, true},
    {"below the best", {900, 512, 300}, 512, "5.12", {"9.00 m", "5.12 m", "3.00 m"}, false},
};

TEST_P(ResultTest, TheScreenShowsTheRunTheBestThreeAndARecordAsItComes) {
    for (const Result& result : kResults) {
        SCOPED_TRACE(result.name);
        // The cases share one fixture, so the calls and sounds of the case before must go first,
        // or the exact lists and the count of 1 below would include them.
        forget();
        // Read before the screen is shown, because showing it is what counts the play.
        const int playsBefore = PrivateUserDefault::getPlayCount();
        spoke::Ref<ClearLayer> layer = showResult(result.score, result.best);
        ASSERT_TRUE(layer);
        EXPECT_EQ(host_.callsOf("onSceneEnter"), std::vector<std::string>{"onSceneEnter(2)"});
        ASSERT_TRUE(layer->getScoreLabel() && layer->getScorePtLabel());
        EXPECT_EQ(layer->getScoreLabel()->text(), result.figure);
        EXPECT_EQ(layer->getScorePtLabel()->text(), "m");
        for (int i = 0; i < 3; ++i) {
            const std::vector<Node*> labels = row(layer.get(), i);
            // Must stop here on a mismatch, since the next lines index both labels. The rank
            // numeral is expected even when the value beside it is empty.
            ASSERT_EQ(labels.size(), 2u) << "row " << i + 1;
            EXPECT_EQ(textOf(labels[0]), result.rows[i]) << "row " << i + 1;
            EXPECT_EQ(textOf(labels[1]), std::to_string(i + 1)) << "row " << i + 1;
        }
        ASSERT_TRUE(layer->childByTag(kNewRecordTag));
        // The badge is in the tree either way and is merely hidden without a record, whereas the
        // particle system is not there at all. Hence one check asks for visibility and the other
        // for existence.
        EXPECT_EQ(layer->childByTag(kNewRecordTag)->isVisible(), result.record);
        EXPECT_EQ(dynamic_cast<spoke::ParticleSystem*>(layer->childByTag(kParticlesTag)) != nullptr,
                  result.record);

        const int plays = playsBefore + 1;
        EXPECT_EQ(PrivateUserDefault::getPlayCount(), plays);
        EXPECT_EQ(host_.callsOf("reportFlurryWithGameCount"),
                  std::vector<std::string>{"reportFlurryWithGameCount(" + std::to_string(plays) + ")"});
        EXPECT_EQ(host_.callsOf("showOptionalAd"),
                  std::vector<std::string>{"showOptionalAd(" + std::to_string(plays) + ")"});
        EXPECT_EQ(count("audio", "\"op\":\"playMusic\",\"file\":\"BGM_Result.mp3\",\"loop\":true"), 1);

        runFrames(kBeforeReview);
        EXPECT_EQ(reviewsAsked(host_), 0) << "not before one second";
        // Runs just the 4 frames that are left, which brings the total to 62. The 120 frames after
        // that are two more seconds, enough to reveal a timer that repeats.
        runFrames(kAfterReview - kBeforeReview);
        EXPECT_EQ(reviewsAsked(host_), result.record ? 1 : 0);
        runFrames(120);
        EXPECT_EQ(reviewsAsked(host_), result.record ? 1 : 0) << "asked once only";
    }
    // Four results give a count of 4: the count started at 0, each screen added one, and the
    // frames run in between added nothing.
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), static_cast<int>(kResults.size()));
}

TEST_P(ResultTest, APlayCountStoredAtTheHighestIntStaysThere) {
    constexpr int kHighest = std::numeric_limits<int>::max();
    // One more than the highest int would be signed overflow, which C++ leaves undefined, so the
    // count has to stop here. Both host calls still go out and carry 2147483647.
    PrivateUserDefault::setPlayCount(kHighest);
    ASSERT_TRUE(showResult(512, {512, 0, 0}));
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), kHighest);
    EXPECT_EQ(host_.callsOf("reportFlurryWithGameCount"),
              std::vector<std::string>{"reportFlurryWithGameCount(" + std::to_string(kHighest) + ")"});
    EXPECT_EQ(host_.callsOf("showOptionalAd"),
              std::vector<std::string>{"showOptionalAd(" + std::to_string(kHighest) + ")"});
}

TEST_P(ResultTest, EveryChildSitsWhereTheLayoutPutsItAndTheButtonsAreClearOfEachOther) {
    // A score equal to the best makes this a record, so the particles exist and can be checked
    // with the other children.
    ClearLayer* layer = showResult(512, {512, 300, 100});
    for (int tag : {ClearLayer::kBackgroundTag, ClearLayer::kResultPanelTag, ClearLayer::kTopPanelTag,
                    ClearLayer::kScoreBlockTag, ClearLayer::kTopTitleTag, kNewRecordTag, kLowerMenuTag,
                    kRetryMenuTag, kShareMenuTag, kParticlesTag}) {
        ASSERT_TRUE(layer->childByTag(tag)) << "tag " << tag;
        EXPECT_EQ(layer->childByTag(tag)->zOrder(), tag);
    }
    const spoke::Vec2 c = VisibleRect::center();
    const Node* panel = layer->childByTag(ClearLayer::kResultPanelTag);
    EXPECT_TRUE(screens::samePoint(panel->position(), c + spoke::Vec2(0, 20)));
    // The outer panel's box is the frame of reference for most of what follows. Its y axis points
    // up, so maxY is the top edge and minY the bottom one.
    const spoke::Rect d = panel->boundingBox();

    // The block lies half its own width left of the centre, and that width is the figure plus the
    // unit. A longer figure therefore moves the block further left.
    const Node* block = layer->childByTag(ClearLayer::kScoreBlockTag);
    EXPECT_TRUE(screens::samePoint(block->position(),
                                   spoke::Vec2(c.x - block->contentSize().width / 2, d.maxY() - 100)));
    const spoke::Label* figure = layer->getScoreLabel();
    ASSERT_EQ(figure->parent(), block);
    EXPECT_EQ(figure->tag(), 10);
    EXPECT_EQ(layer->getScorePtLabel()->tag(), 11);
    EXPECT_EQ(layer->getScorePtLabel()->anchorPoint(), spoke::Vec2(0, 0.6f)) << "the unit sits a little low";
    EXPECT_TRUE(
        screens::samePoint(layer->getScorePtLabel()->position(),
                           spoke::Vec2(figure->contentSize().width, figure->contentSize().height / 2)));
    EXPECT_NEAR(block->contentSize().width,
                figure->contentSize().width + layer->getScorePtLabel()->contentSize().width, 1e-3);

    const Node* badge = layer->childByTag(kNewRecordTag);
    // The offsets use the content size and not the box after scaling, so a change of the 0.9 scale
    // alone leaves the expected position as it is.
    const spoke::Size badgeSize = badge->contentSize();
    EXPECT_TRUE(screens::samePoint(
        badge->position(), spoke::Vec2(d.maxX() - badgeSize.width, d.maxY() - 0.3f * badgeSize.height)));
    EXPECT_FLOAT_EQ(badge->scale(), 0.9f);

    const Node* shareMenu = layer->childByTag(kShareMenuTag);
    const spoke::Size share = firstButton(layer, kShareMenuTag)->contentSize();
    EXPECT_TRUE(screens::samePoint(shareMenu->position(), spoke::Vec2(d.minX() + 10 + share.width / 2,
                                                                      d.maxY() - (10 + share.height / 2))));

    const Node* smallPanel = layer->childByTag(ClearLayer::kTopPanelTag);
    EXPECT_EQ(smallPanel->anchorPoint(), spoke::Vec2(0.5f, 0));
    EXPECT_TRUE(screens::samePoint(smallPanel->position(), spoke::Vec2(c.x, d.minY() + 40)));
    const spoke::Rect s = smallPanel->boundingBox();
    EXPECT_EQ(textOf(layer->childByTag(ClearLayer::kTopTitleTag)), "Top 3 Scores");
    auto* caption = dynamic_cast<const spoke::Label*>(layer->childByTag(ClearLayer::kTopTitleTag));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->fontConfig().size, 18);
    EXPECT_EQ(caption->anchorPoint(), spoke::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(screens::samePoint(layer->childByTag(ClearLayer::kTopTitleTag)->position(),
                                   spoke::Vec2(s.midX(), s.maxY() - 18)));
    // Row 2 lies 10 + rowHeight above the small panel's bottom, with row 1 a step of 20.5 over it
    // and row 3 the same step under it. If the panel were 103 points high, rowHeight would be (103
    // - 43) / 2 = 30 and the rows would lie at 60.5, 40 and 19.5.
    const float rowHeight = (s.size.height - (18 + 25)) / 2;
    for (int i = 0; i < 3; ++i) {
        const float y = s.minY() + 10 + rowHeight - 20.5f * static_cast<float>(i - 1);
        const std::vector<Node*> labels = row(layer, i);
        EXPECT_TRUE(screens::samePoint(labels[0]->position(), spoke::Vec2(s.maxX() - 30, y)))
            << "row " << i + 1;
        EXPECT_TRUE(screens::samePoint(labels[1]->position(), spoke::Vec2(s.minX() + 10, y)))
            << "row " << i + 1;
        for (const Node* label : labels)
            EXPECT_TRUE(s.contains(label->position())) << "row " << i + 1 << " inside its panel";
    }

    ASSERT_TRUE(layer->childByTag(kLowerMenuTag)->childByTag(kMoreAppsTag));
    const spoke::Size moreApps = layer->childByTag(kLowerMenuTag)->childByTag(kMoreAppsTag)->contentSize();
    const spoke::Size title = firstButton(layer, kLowerMenuTag)->contentSize();
    // The retry menu is placed by the height of the button for more apps, not by its own, so
    // resizing that button moves retry too. The lower menu goes below the panel's edge by half the
    // title button plus 5 points.
    EXPECT_TRUE(screens::samePoint(layer->childByTag(kRetryMenuTag)->position(),
                                   spoke::Vec2(c.x, d.minY() + moreApps.height / 2 + 5)));
    EXPECT_TRUE(screens::samePoint(layer->childByTag(kLowerMenuTag)->position(),
                                   spoke::Vec2(c.x, d.minY() - (title.height / 2 + 5))));
    EXPECT_TRUE(screens::samePoint(layer->childByTag(kParticlesTag)->position(),
                                   VisibleRect::top() + spoke::Vec2(0, 150)));

    // Every button in reach and clear of the others.
    std::vector<const Node*> buttons = {firstButton(layer, kShareMenuTag), firstButton(layer, kRetryMenuTag)};
    // The buttons hang under different menus, so their own positions can't be compared; worldBox
    // brings them into one space. Starting j at i + 1 tests each pair once.
    for (const Node* button : layer->childByTag(kLowerMenuTag)->children())
        buttons.push_back(button);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(insideWindow(buttons[i])) << "button " << i;
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(worldBox(buttons[i]).intersects(worldBox(buttons[j])))
                << "buttons " << i << " and " << j;
    }
}

TEST_P(ResultTest, ShareSendsTheScoreRoundedHalfAwayFromZero) {
    // 512.5 tells rounding away from zero (513) from rounding to even (512). 1e30 is beyond a
    // signed 64-bit integer and must arrive as that type's highest value.
    for (const auto& [score, sent] :
         {std::pair{512.5f, "513"}, std::pair{512.4f, "512"}, std::pair{1e30f, "9223372036854775807"}}) {
        ClearLayer* layer = showResult(score, {score, 0, 0});
        forget();
        tap(firstButton(layer, kShareMenuTag));
        EXPECT_EQ(host_.calls(),
                  (std::vector<std::string>{"reportFlurryWithEvent(\"E_TWITTER\")",
                                            "launchTwitter(2, " + std::string(sent) + ", \"m\")"}))
            << score;
        EXPECT_EQ(audio("playEffect", "SE_Enter.mp3"), 1);
        EXPECT_EQ(running()->childByTag(ClearLayer::kLayerTag), layer) << "share leaves the screen in place";
    }
}

TEST_P(ResultTest, MoreAppsOpensTheWallAndTheScreenStays) {
    ClearLayer* layer = showResult(512, {512, 0, 0});
    forget();
    const Node* lowerMenu = layer->childByTag(kLowerMenuTag);
    ASSERT_TRUE(lowerMenu && lowerMenu->childByTag(kMoreAppsTag));
    tap(lowerMenu->childByTag(kMoreAppsTag));
    EXPECT_EQ(host_.calls(),
              (std::vector<std::string>{"showWallAd()", "reportFlurryWithEvent(\"E_RECOMMEND_BUTTON\")"}));
    EXPECT_EQ(audio("playEffect", "SE_Enter.mp3"), 1);
    runFrames(2);
    EXPECT_EQ(running()->childByTag(ClearLayer::kLayerTag), layer);
}

TEST_P(ResultTest, TheBackKeyAsksForTheExitAdvertAndTheScreenStays) {
    ClearLayer* layer = showResult(512, {512, 0, 0});
    forget();
    // The menu key goes first because it must leave the record empty; the back key's single call
    // can then be compared as the whole list.
    pressAndRelease(spoke::Key::Menu);
    EXPECT_TRUE(host_.calls().empty());
    pressAndRelease(spoke::Key::Back);
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"showExitAd()"});
    // Sixty frames are longer than the 0.8 s fade, so a change of scene would be over by now. The
    // calls are compared before this, since a record run asks for the review at about the same
    // time.
    runFrames(60);
    EXPECT_EQ(running()->childByTag(ClearLayer::kLayerTag), layer);
}

// A way off the screen: the menu whose first button is tapped, the class name of the scene it
// leads to, and the host calls in the order they must come.
struct Exit {
    const char* name;
    int menuTag;
    const char* scene;
    std::vector<std::string> calls;
};

TEST_P(ResultTest, RetryAndTitleFadeToTheirScenesInPointEightSeconds) {
    for (const Exit& exit :
         {Exit{"retry",
               kRetryMenuTag,
               "GameScene",
               {"reportFlurryWithEvent(\"E_RETRY_BUTTON\")", "onSceneEnter(0)"}},
          Exit{"title",
               kLowerMenuTag,
               "TitleLayer",
               {"reportFlurryWithEvent(\"E_TITLE_BUTTON\")", "showOptionalAdRank()", "onSceneEnter(1)"}}}) {
        SCOPED_TRACE(exit.name);
        // The raw pointer is good while the fade still holds the old scene. Nothing here keeps the
        // layer alive after that, so it is not touched once the last two frames have run. A score
        // of 300 against 512 is no record, which keeps the review prompt out of it.
        ClearLayer* layer = showResult(300, {512, 300, 0});
        forget();
        tap(firstButton(layer, exit.menuTag));
        // Compared straight after the tap, so the new scene's onSceneEnter has to come at the
        // start of the fade and not at its end.
        EXPECT_EQ(host_.calls(), exit.calls);
        EXPECT_EQ(audio("stopMusic"), 1);
        EXPECT_EQ(audio("playEffect", "SE_Enter.mp3"), 1);
        EXPECT_EQ(entered(exit.scene), 1);
        EXPECT_EQ(running()->className(), exit.scene);
        if (auto* run = dynamic_cast<GameScene*>(running())) {
            EXPECT_EQ(run->getGameMode(), GameMode::Normal);
        }
        runFrames(screens::kLongFadeFrames - 2);
        EXPECT_TRUE(spoke::SceneRunner::shared().isInTransition());
        EXPECT_TRUE(layer->isOnStage()) << "still fading out";
        runFrames(2);
        EXPECT_FALSE(spoke::SceneRunner::shared().isInTransition());
    }
}

TEST_P(ResultTest, LeavingTakesTheLayersListenersAndSheetAway) {
    const std::size_t listenersBefore = spoke::EventDispatcher::shared().listenerCount();
    // The Ref separates leaving the stage from being freed: the listeners must go at the first,
    // while the layer is still held, and the sheet is looked for after the second.
    spoke::Ref<ClearLayer> layer = showResult(512, {512, 0, 0});
    spoke::SpriteFrameCache& frames = spoke::SpriteFrameCache::shared();
    // Without this proof that the frames and the texture were loaded, finding them gone at the end
    // would mean nothing.
    ASSERT_TRUE(frames.frame("ending_btn_retry.png"));
    ASSERT_TRUE(spoke::TextureCache::shared().contains("ending_gameimage.png"));

    show(spoke::Scene::create());
    runFrames(1);
    EXPECT_EQ(spoke::EventDispatcher::shared().listenerCount(), listenersBefore)
        << "the key listener and the menus' listeners go as the layer leaves, before it is freed";

    layer = nullptr;
    runFrames(1);
    EXPECT_FALSE(frames.hasSheet("ending_gameimage.plist"));
    for (const char* frame : {"ending_back.png", "ending_btn_retry.png", "ending_newrecord.png"})
        EXPECT_FALSE(frames.frame(frame)) << frame;
    EXPECT_FALSE(spoke::TextureCache::shared().contains("ending_gameimage.png"));
}

TEST_P(ResultTest, TheReviewTimerDoesNotFireOnceTheScreenHasGone) {
    // The run is a record, so the prompt would be due, and the Ref keeps the layer alive. A timer
    // left running would therefore still reach the host and be counted.
    spoke::Ref<ClearLayer> layer = showResult(512, {512, 0, 0});
    tap(firstButton(layer.get(), kLowerMenuTag));
    runFrames(screens::kLongFadeFrames);
    ASSERT_FALSE(layer->isOnStage()) << "the 0.8 s fade is over before the 1.0 s timer";
    runFrames(120);
    EXPECT_EQ(reviewsAsked(host_), 0);
}

using ResultLandscapeTest = screens::LandscapeTest;

// On its side the screen shows the distance with retry and title only; the steps that look
// up the rows and the badge find nothing and skip them.
TEST_F(ResultLandscapeTest, TheDistanceAndBothWaysOnAreShownAndTheAbsentPartsSkipped) {
    // With 512 stored as the best this run equals it, which in portrait brings the particles and
    // the review prompt. The checks below show that neither comes here, while the play is still
    // counted.
    GameScene::setBestPoint(GameMode::Normal, 1, 512);
    spoke::Scene* scene = ClearLayer::sceneWithResult(GameMode::Normal, 512);
    show(scene);
    auto* layer = dynamic_cast<ClearLayer*>(scene->childByTag(ClearLayer::kLayerTag));
    ASSERT_TRUE(layer && layer->getScoreLabel());
    EXPECT_EQ(layer->getScoreLabel()->text(), "5.12");
    EXPECT_TRUE(insideWindow(layer->getScoreLabel()->parent()));
    EXPECT_FALSE(layer->childByTag(kParticlesTag));
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 1);
    runFrames(kAfterReview);
    EXPECT_EQ(reviewsAsked(host_), 0);

    Node* menu = layer->childByTag(kRetryMenuTag);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->children().size(), 2u) << "retry and title";
    for (Node* button : menu->children())
        EXPECT_TRUE(insideWindow(button)) << "button " << button->tag();
    pressAndRelease(spoke::Key::Back);
    EXPECT_EQ(host_.callsOf("showExitAd").size(), 1u);
    // In landscape both buttons share the retry menu, with title second, so the size check above
    // has to pass before this index is used.
    tap(menu->children()[1]);
    EXPECT_EQ(running()->className(), "TitleLayer");
}

INSTANTIATE_TEST_SUITE_P(Phones, ResultTest, ::testing::ValuesIn(screens::kPhones),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
