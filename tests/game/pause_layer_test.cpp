/*
 * Puts the pause menu up over a scene with a corner button and a plain touch listener, with the
 * main loop paused, and follows touches through it. Bridge calls and the delegate's choices go
 * into one recorded list, so the order between the two can be compared. The first test measures
 * the layout, the second shows that touches on the dimmed area stop at the menu, and the
 * parameterised one runs a row for each choice.
 */
#include "AppDelegate.h"
#include "Screens/PauseLayer.h"

#include "recording_host.h"

#include "base/ResourcePaths.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using recording_host::RecordingHost;
using spoke::Vec2;

constexpr int kPauseLayerTag = 303;
// A button in the top-left corner of the 320 x 568 window, where the play scene has its own.
constexpr float kCornerButtonSide = 60;
// Centre of the corner button: 60 / 2 = 30 from the left and 568 - 30 = 538 up from the bottom.
const Vec2 kUnderCornerButton(30, 538);
// Near the bottom right, away from the corner button and the menu's own buttons, so without the
// menu only the listener hears it.
const Vec2 kOpenGround(300, 20);

// Writes each choice into the host's list, between the bridge calls around it.
class NotingDelegate : public PauseDelegate {
  public:
    explicit NotingDelegate(RecordingHost& host) : host_(host) {}
    void restartTouched() override { host_.note("delegate restartTouched"); }
    void titleTouched() override { host_.note("delegate titleTouched"); }
    void moreAppsTouched() override { host_.note("delegate moreAppsTouched"); }

  private:
    RecordingHost& host_;
};

// A paused run, as far as the pause menu can tell: under it, a corner button and a listener
// that hears every touch no button took, like the play layer's input; the main loop is paused.
class PauseMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto view = std::make_unique<spoke::View>("test", spoke::Size(640, 1136));
        AppDelegate::configureView(*view);
        AppDelegate::nameScreens();
        spoke::SceneRunner::shared().setView(std::move(view));
        spoke::ResourcePaths::shared().setRoot(TEST_ASSETS);
        ASSERT_TRUE(spoke::SpriteFrameCache::shared().addSheet("main_gameimage.plist"));

        scene_ = spoke::Scene::create();
        spoke::SceneRunner::shared().runFirstScene(scene_);
        spoke::MenuItem* cornerButton = spoke::ImageMenuItem::create(
            spoke::ColourLayer::create(spoke::Rgba{0, 0, 255, 255}, kCornerButtonSide, kCornerButtonSide),
            nullptr, nullptr, [this](spoke::MenuItem*) { ++buttonTouches_; });
        cornerButton->setPosition(kUnderCornerButton);
        scene_->addChild(spoke::Menu::create({cornerButton}));
        spoke::Node* input = spoke::Node::create();
        spoke::TouchListener* listener = spoke::TouchListener::createAllAtOnce();
        listener->touchesBegan = [this](const std::vector<spoke::Touch*>&) { ++inputTouches_; };
        spoke::EventDispatcher::shared().addListener(listener, input);
        scene_->addChild(input);
        // Comes last, once the scene is built. From here on no test steps a frame: the menu has to
        // act within the touch itself.
        spoke::SceneRunner::shared().pauseMainLoop();
    }
    // The pause is undone first so that it is not left in the shared runner for the next test.
    void TearDown() override {
        spoke::SceneRunner::shared().resumeMainLoop();
        spoke::SceneRunner::shared().shutdown();
    }

    PauseLayer* openMenu(PauseDelegate* delegate) {
        PauseLayer* layer = PauseLayer::create(delegate);
        scene_->addChild(layer, kPauseLayerTag, kPauseLayerTag);
        return layer;
    }
    static void tapAt(Vec2 point) {
        spoke::Touch touch;
        touch.location = touch.previousLocation = touch.startLocation = point;
        spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Began, {touch});
        spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Ended, {touch});
    }
    static Vec2 worldCentre(const spoke::Node* node) {
        const spoke::Size size = node->contentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    // The item may be in either of the layer's two menus, tag 6 for the ways back and tag 7 for
    // more apps; null means that neither has it.
    static spoke::Node* button(PauseLayer* layer, int tag) {
        for (int menuTag : {6, 7}) {
            spoke::Node* menu = layer->childByTag(menuTag);
            if (spoke::Node* found = menu ? menu->childByTag(tag) : nullptr) return found;
        }
        return nullptr;
    }

    RecordingHost host_;
    // Declared after host_, because it binds a reference to it and members are built in order of
    // declaration.
    NotingDelegate delegate_{host_};
    spoke::Scene* scene_ = nullptr;
    int buttonTouches_ = 0;
    int inputTouches_ = 0;
};

TEST_F(PauseMenuTest, DimsTheWindowAndHangsTheButtonsFromAHiddenPanel) {
    PauseLayer* layer = openMenu(&delegate_);
    const spoke::Size window = spoke::SceneRunner::shared().windowSize();
    ASSERT_EQ(window, spoke::Size(320, 568));
    EXPECT_EQ(layer->getDelegate(), &delegate_);

    const std::vector<spoke::Node*>& children = layer->children();
    ASSERT_EQ(children.size(), 4u);
    auto* dimmer = dynamic_cast<spoke::ColourLayer*>(children[0]);
    ASSERT_NE(dimmer, nullptr);
    EXPECT_EQ(dimmer->tag(), 1);
    EXPECT_EQ(dimmer->colour(), spoke::kBlack);
    EXPECT_EQ(dimmer->opacity(), 128);
    EXPECT_EQ(dimmer->contentSize(), window);
    EXPECT_EQ(dimmer->position(), Vec2(0, 0));

    auto* panel = dynamic_cast<spoke::Sprite*>(children[1]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tag(), 2);
    EXPECT_EQ(panel->frame(), spoke::SpriteFrameCache::shared().frame("main_pause.png"));
    // Fully transparent but still in the tree: the main menu below sits at the panel's position.
    EXPECT_EQ(panel->opacity(), 0);
    // 568 * 0.3 = 170.4 is worked out in double and then narrowed; multiplying by 0.3f could
    // differ in the last bit and fail the exact comparison.
    EXPECT_EQ(panel->position(), Vec2(160, static_cast<float>(568 * 0.3)));

    spoke::Menu* mainMenu = layer->getMenu();
    ASSERT_EQ(mainMenu, children[2]);
    EXPECT_EQ(mainMenu->zOrder(), 6);
    EXPECT_EQ(mainMenu->position(), panel->position());
    ASSERT_EQ(mainMenu->children().size(), 2u);
    const spoke::Node* backToGame = mainMenu->children()[0];
    const spoke::Node* backToTitle = mainMenu->children()[1];
    EXPECT_EQ(backToGame->tag(), 3);
    EXPECT_EQ(backToTitle->tag(), 4);
    // The pair is 15 apart and centred on the menu's origin: two buttons 100 wide would run from
    // -107.5 to -7.5 and from 7.5 to 107.5.
    EXPECT_NEAR(backToTitle->boundingBox().minX() - backToGame->boundingBox().maxX(), 15, 1e-3);
    EXPECT_NEAR(backToGame->boundingBox().minX() + backToTitle->boundingBox().maxX(), 0, 1e-3);

    spoke::Node* moreMenu = children[3];
    EXPECT_EQ(moreMenu->tag(), 7);
    const spoke::Node* moreApps = moreMenu->childByTag(5);
    ASSERT_NE(moreApps, nullptr);
    EXPECT_GT(moreApps->boundingBox().size.height, 0) << "main_btn_brimly.png missing";
    // Measured from the main menu's position, down by this button's own height and 10 more.
    EXPECT_EQ(moreMenu->position(),
              Vec2(mainMenu->x(), mainMenu->y() - moreApps->boundingBox().size.height - 10));
}

TEST_F(PauseMenuTest, ATouchOnTheDimmedAreaReachesNothingUnderneath) {
    // Both taps are tried without the menu first. If the targets had not worked, unchanged
    // counters after openMenu would prove nothing.
    tapAt(kUnderCornerButton);
    tapAt(kOpenGround);
    ASSERT_EQ(buttonTouches_, 1) << "without the menu the corner button takes its touch";
    ASSERT_EQ(inputTouches_, 1) << "and the input hears the other";

    spoke::Ref<PauseLayer> layer = openMenu(&delegate_);
    tapAt(kUnderCornerButton);
    tapAt(kOpenGround);
    EXPECT_EQ(buttonTouches_, 1);
    EXPECT_EQ(inputTouches_, 1);
    EXPECT_EQ(layer->parent(), scene_);

    const spoke::Node* moreApps = button(layer.get(), 5);
    ASSERT_NE(moreApps, nullptr);
    tapAt(worldCentre(moreApps));
    // The host was not cleared, so this also shows that opening the menu sends nothing over the
    // bridge.
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"delegate moreAppsTouched"})
        << "its own buttons still work";
    EXPECT_EQ(inputTouches_, 1);
}

struct Choice {
    const char* name;
    int buttonTag;
    bool withDelegate;
    std::vector<std::string> calls;
    bool staysOpen;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const Choice& c) {
    return out << c.name;
}

class PauseChoiceTest : public PauseMenuTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(PauseChoiceTest, SendsTheSceneCodeCallsTheDelegateAndAsksForTheAdvertInOrder) {
    // The Ref keeps the layer alive once a choice has taken it out of the scene, so its parent can
    // be read below.
    spoke::Ref<PauseLayer> layer = openMenu(GetParam().withDelegate ? &delegate_ : nullptr);
    host_.clear();
    const spoke::Node* chosen = button(layer.get(), GetParam().buttonTag);
    ASSERT_NE(chosen, nullptr);
    tapAt(worldCentre(chosen));
    EXPECT_EQ(host_.calls(), GetParam().calls);
    EXPECT_EQ(layer->parent() != nullptr, GetParam().staysOpen);
    EXPECT_TRUE(spoke::SceneRunner::shared().isMainLoopPaused())
        << "the delegate resumes the run, not the menu";
}

// Both ways back send their scene code before the delegate hears of the choice, and only the title
// asks for the advert, after the delegate. More apps sends no scene code and keeps the menu open.
// The rows without a delegate expect the same list minus the delegate's line. The last argument
// makes the names part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PauseChoiceTest,
    ::testing::Values(
        Choice{"backToGame", 3, true, {"onSceneEnter(0)", "delegate restartTouched"}, false},
        Choice{"backToTitle",
               4,
               true,
               {"onSceneEnter(1)", "delegate titleTouched", "showOptionalAdRank()"},
               false},
        Choice{"moreApps", 5, true, {"delegate moreAppsTouched"}, true},
        Choice{"backToTitleWithoutDelegate", 4, false, {"onSceneEnter(1)", "showOptionalAdRank()"}, false},
        Choice{"moreAppsWithoutDelegate", 5, false, {}, true}),
    [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

} // namespace
