/*
 * Plays the game scene frame by frame with simulated touches and checks screen, sounds, stored
 * best scores and host calls. Tests start through the ride fixture, move time on with runFrames at
 * 60 frames to the second, then read the trace in events_ and the calls kept by host_. A run ends
 * by riding until the fall or by a contact handed straight to the layer, and the score is settled
 * 120 frames later. Trace and host calls pile up as a test goes on, so a check on later ones alone
 * first clears them or notes the trace's length.
 */
#include "Platform/RoundedScore.h"
#include "Screens/ClearLayer.h"
#include "Screens/PauseLayer.h"
#include "Utils/PrivateUserDefault.h"
#include "case_name.h"
#include "recording_host.h"
#include "ride_fixture.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

#include <ostream>
#include <regex>

namespace {

using recording_host::RecordingHost;

class GameSceneTest : public ride::PlayTest {
  protected:
    // Index of the first trace event of that kind whose fields contain the text, or -1.
    int firstEvent(const std::string& event, const std::string& text) const {
        for (std::size_t i = 0; i < events_.size(); ++i)
            if (events_[i].name == event && events_[i].has(text)) return static_cast<int>(i);
        return -1;
    }
    // Gives 0 when nothing matches, so a missing event makes the frame distances checked below
    // come out wrong instead of indexing events_ with -1.
    uint64_t frameOf(const std::string& event, const std::string& text) const {
        int at = firstEvent(event, text);
        return at < 0 ? 0 : events_[at].frame;
    }
    // The key is cut before its place number, so writes to all places are counted together.
    int bestScoreWrites() const { return count("store", "BestScore_Point_"); }
    // Ends the run the way the rider's fall does: the torso touches the ground.
    void fall() {
        // The contact is passed to BeginContact directly, with no physics step, so the test picks
        // the exact frame in which the run ends.
        b2Fixture* torso = ride::bodyTagged(layer()->getWorld(), GameLayer::kRiderTag)->GetFixtureList();
        ride::FixtureContact contact(torso, layer()->getGroundBody()->GetFixtureList());
        layer()->BeginContact(&contact);
    }
    // Needs a live play scene: sharedGameScene() gives null after the fade to the next scene.
    static std::string label() { return GameScene::sharedGameScene()->getScoreLabel()->text(); }
    static ClearLayer* resultScreen() {
        spoke::Scene* running = spoke::SceneRunner::shared().runningScene();
        // Null is an ordinary answer: while another layer comes first in the running scene the
        // cast fails, so tests use the result as a yes or no.
        if (!running || running->children().empty()) return nullptr;
        return dynamic_cast<ClearLayer*>(running->children().front());
    }

    RecordingHost host_;
};

TEST_F(GameSceneTest, ARunFromTheFirstLiftToTheResultScreen) {
    GameScene* scene = startScene();
    EXPECT_EQ(host_.callsOf("onSceneEnter"), std::vector<std::string>{"onSceneEnter(0)"});
    EXPECT_EQ(label(), "0m");
    runFrames(1);
    ASSERT_TRUE(scene->childByTag(GameScene::kTapToStartTag));
    EXPECT_FALSE(scene->getPauseMenu()->isEnabled());

    // Marks the trace's length so that effectsSince lists just the sounds the tap sets off.
    std::size_t atStart = events_.size();
    tap(0, spoke::Vec2(160, 300));
    EXPECT_EQ(effectsSince(atStart), (std::vector<std::string>{"SE_Pistol.mp3", "SE_Cheer.mp3"}));
    for (int tag : {GameScene::kTapToStartTag, GameScene::kHelpPictureTag, GameScene::kDimmerTag})
        EXPECT_FALSE(scene->childByTag(tag)) << "tag " << tag;
    EXPECT_TRUE(scene->getPauseMenu()->isEnabled());
    runFrames(1);
    EXPECT_EQ(label(), "0.00 m");

    ASSERT_TRUE(rideUntilTheFall());
    EXPECT_FALSE(scene->getPauseMenu()->isEnabled());
    const float score = scene->getScore();
    // The crash sound is still to come here, as the list checked from this mark begins with it.
    // The frame of the last event so far is the zero point for the 2 s wait.
    std::size_t atFall = events_.size();
    const uint64_t fallFrame = events_.back().frame;
    EXPECT_EQ(count("audio", "\"op\":\"stopMusic\""), 1);
    // 119 frames stop one short of the 120 in 2 s; the two after them step past it.
    runFrames(119);
    EXPECT_FALSE(resultScreen()) << "scored before the 2 s wait was over";
    runFrames(2);
    EXPECT_EQ(effectsSince(atFall),
              (std::vector<std::string>{"SE_Crash.mp3", "Jingel_Gameover.mp3", "SE_Cheer.mp3"}));
    uint64_t crash = frameOf("audio", "SE_Crash.mp3"), jingle = frameOf("audio", "Jingel_Gameover.mp3");
    EXPECT_NEAR(static_cast<double>(jingle - crash), 48, 1) << "0.8 s between the crash and the jingle";
    EXPECT_EQ(events_[firstEvent("audio", "Jingel_Gameover.mp3") + 1].frame, jingle)
        << "the cheer comes with it";
    // The stopAllEffects event stands in the trace for the moment of scoring.
    EXPECT_NEAR(static_cast<double>(frameOf("audio", "stopAllEffects") - fallFrame), 120, 1)
        << "scored 2.0 s after";

    ASSERT_TRUE(resultScreen()) << "the result screen takes over";
    EXPECT_EQ(resultScreen()->getScorePoint(), score);
    std::vector<std::string> reported = host_.callsOf("rankingReportScore");
    if (roundedScore(score) > 0) {
        EXPECT_EQ(reported, std::vector<std::string>{"rankingReportScore(" +
                                                     std::to_string(roundedScore(score)) + ", 1)"});
        // The store keeps the exact score, while the leaderboard call above carries the rounded
        // one.
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(1), score);
    } else {
        EXPECT_TRUE(reported.empty());
        EXPECT_EQ(bestScoreWrites(), 0);
    }
    runFrames(30);
    EXPECT_FALSE(GameScene::sharedGameScene()) << "the play scene is gone after the fade";
}

TEST_F(GameSceneTest, TheOverlayComesOnTheFirstFrameAndTheSignBlinks) {
    GameScene* scene = startScene();
    const int overlay[] = {GameScene::kDimmerTag, GameScene::kHelpPictureTag, GameScene::kTapToStartTag};
    for (int tag : overlay)
        EXPECT_FALSE(scene->childByTag(tag)) << "tag " << tag << " during creation";
    runFrames(1);
    for (int tag : overlay)
        ASSERT_TRUE(scene->childByTag(tag)) << "tag " << tag;
    spoke::Node* dimmer = scene->childByTag(GameScene::kDimmerTag);
    EXPECT_EQ(dimmer->contentSize().width, 320);
    EXPECT_EQ(dimmer->contentSize().height, 480);
    EXPECT_EQ(dimmer->opacity(), 128);
    spoke::Node* help = scene->childByTag(GameScene::kHelpPictureTag);
    EXPECT_EQ(help->position(), spoke::Vec2(160, 240));
    spoke::Node* sign = scene->childByTag(GameScene::kTapToStartTag);
    EXPECT_EQ(sign->anchorPoint(), spoke::Vec2(0.5f, 0));
    // The sign is anchored at the middle of its lower edge, so its y equals the picture's top when
    // it stands right on it.
    EXPECT_FLOAT_EQ(sign->y(), help->boundingBox().maxY());

    // Fade in 0.5 s, hold 1 s, fade out 0.5 s, hold 1 s, again.
    const std::pair<int, int> opacities[] = {{60, 255}, {105, 128}, {122, 0}, {170, 0}, {212, 255}};
    // Counts from the frame already run above. One cycle is 30 + 60 + 30 + 60 = 180 frames: 60
    // falls in the bright hold, 105 halfway through the fade out from 90 to 120, 122 and 170 in
    // the dark hold, and 212 just after the second fade in ends at 210.
    int frame = 0;
    for (auto [at, opacity] : opacities) {
        runFrames(at - frame);
        frame = at;
        // A fade moves 255 / 30 = 8.5 a frame, so a tolerance of 6 is less than one frame of
        // drift.
        EXPECT_NEAR(sign->opacity(), opacity, 6) << "after " << at << " frames";
    }
}

TEST_F(GameSceneTest, TheDistanceSitsInItsFrameAtTheTopRight) {
    GameScene* scene = startScene();
    spoke::Node* frame = scene->childByTag(GameScene::kScoreFrameTag);
    // Anchored by its top right corner, the frame keeps 10 points from the right edge and 5 from
    // the top of a 320 by 480 screen.
    EXPECT_EQ(frame->anchorPoint(), spoke::Vec2(1, 1));
    EXPECT_EQ(frame->position(), spoke::Vec2(310, 475));
    float middle = frame->boundingBox().midY();
    spoke::Label* label = scene->getScoreLabel();
    // Anchored at its right end, the text grows to the left as the distance gets longer and stays
    // 10 points inside the frame.
    EXPECT_EQ(label->anchorPoint(), spoke::Vec2(1, 0.5f));
    EXPECT_EQ(label->position(), spoke::Vec2(300, middle));
    EXPECT_EQ(scene->getPauseMenu()->position(), spoke::Vec2(30, middle));
    for (int tag : {GameScene::kGameLayerTag, GameScene::kScoreFrameTag, GameScene::kScoreLabelTag,
                    GameScene::kPauseMenuTag}) {
        ASSERT_TRUE(scene->childByTag(tag)) << "tag " << tag;
        // Tags double as the drawing order, so renumbering one also moves its node in front of or
        // behind others.
        EXPECT_EQ(scene->childByTag(tag)->zOrder(), tag);
    }
    EXPECT_EQ(scene->getInputLayer(), layer()->childByTag(GameLayer::kInputLayerTag));
}

TEST_F(GameSceneTest, ASecondFatalContactDuringTheWaitScoresOnce) {
    GameScene* scene = startRun();
    runFrames(1);
    fall();
    // Set after the fall: the value has to last through the wait unchanged to be reported as 700.
    scene->setScore(700);
    runFrames(60);
    // Comes halfway through the wait. A wait begun again here would end at frame 180, so a report
    // by frame 160 shows that the first one ran on.
    fall();
    runFrames(100);
    EXPECT_EQ(host_.callsOf("rankingReportScore"), std::vector<std::string>{"rankingReportScore(700, 1)"});
    EXPECT_EQ(count("store", "BestScore_Point_1"), 1);
    EXPECT_EQ(effectsPlayed("SE_Crash.mp3"), 1);
    EXPECT_TRUE(resultScreen());
}

struct Insertion {
    const char* name;
    // Places 1 to 3 in order, before the run; the after array holds them once the score is in.
    float table[3];
    float score;
    float after[3];
    const char* report; // the leaderboard call, or "" for none
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const Insertion& c) {
    return out << c.name;
}

class BestThreeTest : public GameSceneTest, public ::testing::WithParamInterface<Insertion> {};

// Lower places move down and the last drops out: 900 into 1000, 800, 600 leaves 1000, 900, 800.
TEST_P(BestThreeTest, TheScoreGoesInAboveTheFirstPlaceItBeats) {
    const Insertion& c = GetParam();
    for (int place = 1; place <= 3; ++place)
        PrivateUserDefault::setNormalBestScore(place, c.table[place - 1]);
    GameScene* scene = startRun();
    runFrames(1);
    fall();
    scene->setScore(c.score);
    // Filling the table above also writes to the store; clearing the trace leaves only the writes
    // made by scoring to be counted.
    events_.clear();
    runFrames(125);
    for (int place = 1; place <= 3; ++place)
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(place), c.after[place - 1]) << "place " << place;
    // A score equal to the last place changes nothing: 300 against 500, 300, 300 leaves the same
    // table, so no write is expected, yet the score is still reported.
    bool changed = c.table[0] != c.after[0] || c.table[1] != c.after[1] || c.table[2] != c.after[2];
    EXPECT_EQ(bestScoreWrites() > 0, changed);
    std::vector<std::string> expected;
    if (*c.report) expected.push_back(c.report);
    EXPECT_EQ(host_.callsOf("rankingReportScore"), expected);
    ASSERT_TRUE(resultScreen());
    EXPECT_EQ(resultScreen()->getScorePoint(), c.score);
}

// Rounding touches the report alone: 1234.5 is stored as it is and reported as 1235, while 0.4 is
// stored but rounds to 0, which is not reported.
INSTANTIATE_TEST_SUITE_P(
    Tables, BestThreeTest,
    ::testing::Values(
        Insertion{"TiesTheLastPlace", {500, 300, 300}, 300, {500, 300, 300}, "rankingReportScore(300, 1)"},
        Insertion{"SecondPlace", {500, 300, 300}, 400, {500, 400, 300}, "rankingReportScore(400, 1)"},
        Insertion{"FirstPlace", {500, 300, 300}, 600, {600, 500, 300}, "rankingReportScore(600, 1)"},
        // An equal score goes below the one it ties with: two runs of 800 both count.
        Insertion{
            "TiesTheSecondPlace", {1000, 800, 600}, 800, {1000, 800, 800}, "rankingReportScore(800, 1)"},
        Insertion{
            "BetweenFirstAndSecond", {1000, 800, 600}, 900, {1000, 900, 800}, "rankingReportScore(900, 1)"},
        Insertion{
            "JustAboveTheFirst", {1000, 800, 600}, 1001, {1001, 1000, 800}, "rankingReportScore(1001, 1)"},
        Insertion{"NothingOnAnEmptyTable", {0, 0, 0}, 0, {0, 0, 0}, ""},
        Insertion{"RoundsHalfUpForTheLeaderboard",
                  {0, 0, 0},
                  1234.5f,
                  {1234.5f, 0, 0},
                  "rankingReportScore(1235, 1)"},
        Insertion{"UnderHalfReportsNothing", {0, 0, 0}, 0.4f, {0.4f, 0, 0}, ""}),
    CaseName());

TEST_F(GameSceneTest, HoldingRightRidesAPositiveDistance) {
    startRun();
    // The finger is never lifted, so RIGHT stays held for the whole loop.
    down(1, centreOf(layer()->getRightButton()));
    const std::regex twoDecimals(R"(\d+\.\d\d m)");
    float best = 0;
    // Stops early if the rider falls, and otherwise after 1.5 s.
    for (int frame = 0; frame < 90 && !GameScene::sharedGameScene()->getIsGameOver(); ++frame) {
        runFrames(1);
        ASSERT_TRUE(std::regex_match(label(), twoDecimals)) << label();
        best = std::max(best, GameScene::sharedGameScene()->getScore());
    }
    EXPECT_GT(best, 20) << "the wheel moved right of its start";
    // Body positions are in metres, so they are scaled to points before being compared with the
    // start at x = 160.
    EXPECT_GT(layer()->getWheelBody()->GetPosition().x * GameLayer::kPointsPerMetre, 160 + 20);
}

TEST_F(GameSceneTest, RollingLeftKeepsTheDistanceAtZero) {
    startRun();
    down(1, centreOf(layer()->getLeftButton()));
    for (int frame = 0; frame < 300 && !GameScene::sharedGameScene()->getIsGameOver(); ++frame) {
        runFrames(1);
        ASSERT_EQ(label(), "0.00 m") << "frame " << frame;
    }
    // The wheel has to end left of its start; otherwise a label stuck at zero could just mean that
    // nothing moved.
    EXPECT_LT(layer()->getWheelBody()->GetPosition().x * GameLayer::kPointsPerMetre, 160);
}

TEST_F(GameSceneTest, ThePauseButtonFreezesTheRunUntilBackToTheGame) {
    GameScene* scene = startRun();
    runFrames(10);
    spoke::Menu* pauseMenu = scene->getPauseMenu();
    ASSERT_FALSE(pauseMenu->children().empty());
    // Drops the onSceneEnter(0) from the start, so the list below holds only what the pause
    // causes.
    host_.clear();
    tap(3, centreOf(pauseMenu->children().front()));
    EXPECT_EQ(host_.callsOf("onSceneEnter"), std::vector<std::string>{"onSceneEnter(4)"});
    ASSERT_TRUE(dynamic_cast<PauseLayer*>(scene->childByTag(GameScene::kPauseLayerTag)));
    EXPECT_TRUE(spoke::SceneRunner::shared().isMainLoopPaused());
    EXPECT_FALSE(pauseMenu->isEnabled());
    EXPECT_FALSE(scene->getInputLayer()->isTouchEnabled());
    EXPECT_EQ(effectsPlayed("SE_Enter.mp3"), 1);

    // Held by value, because GetPosition returns a reference into the body and a reference would
    // later be compared with itself.
    b2Vec2 wheel = layer()->getWheelBody()->GetPosition();
    runFrames(30);
    EXPECT_EQ(layer()->getWheelBody()->GetPosition(), wheel) << "the world stands still";

    scene->restartTouched();
    EXPECT_FALSE(spoke::SceneRunner::shared().isMainLoopPaused());
    EXPECT_TRUE(pauseMenu->isEnabled());
    EXPECT_TRUE(scene->getInputLayer()->isTouchEnabled());
    runFrames(1);
    EXPECT_NE(layer()->getWheelBody()->GetPosition(), wheel) << "the run goes on";
}

TEST_F(GameSceneTest, BackToTheTitleStoresNothing) {
    GameScene* scene = startRun();
    runFrames(10);
    // A score this high would be stored and reported if the run were scored, which gives the empty
    // results below their meaning.
    scene->setScore(5000);
    scene->pauseGame();
    scene->titleTouched();
    EXPECT_TRUE(scene->getIsGameOver());
    EXPECT_FALSE(spoke::SceneRunner::shared().isMainLoopPaused());
    // Well past the 120 frames of the wait, so a scoring still pending would have shown up by now.
    runFrames(200);
    EXPECT_EQ(bestScoreWrites(), 0);
    EXPECT_TRUE(host_.callsOf("rankingReportScore").empty());
    EXPECT_FALSE(GameScene::sharedGameScene());
}

} // namespace
