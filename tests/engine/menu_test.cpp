/*
 * Sends touches through the dispatcher to a menu in a running scene and watches the item's pressed
 * state and activation count. A press begins with Began and activates only on Ended, so the tests
 * send the two separately and look at the state in between.
 */
#include "engine/runtime_fixture.h"
#include "runtime/Events.h"
#include "scene/Menu.h"

#include <gtest/gtest.h>

namespace spoke::testing {
namespace {

// One 40 x 40 item in the middle of a 320 x 480 design window; touches go through the dispatcher.
class MenuTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Scene* scene = startScene();
        Node* image = Node::create();
        image->setContentSize(Size(40, 40));
        item = ImageMenuItem::create(image, nullptr, nullptr, [this](MenuItem*) { ++activations; });
        menu = Menu::create({item});
        menu->setPosition(160, 240);
        scene->addChild(menu);
        runFrames(1);
    }

    static void touch(TouchPhase phase, Vec2 at) {
        // All three locations are the same, so the touch counts as not having moved; the fixed id
        // makes the Ended belong to the earlier Began.
        Touch t;
        t.id = 0;
        t.location = t.previousLocation = t.startLocation = at;
        EventDispatcher::shared().dispatchTouches(phase, {t});
    }

    ImageMenuItem* item = nullptr;
    Menu* menu = nullptr;
    int activations = 0;
};

TEST_F(MenuTest, ATapOnTheItemActivatesItOnce) {
    touch(TouchPhase::Began, Vec2(160, 240));
    EXPECT_TRUE(item->isPressed());
    touch(TouchPhase::Ended, Vec2(160, 240));
    EXPECT_FALSE(item->isPressed());
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, SwitchingTheMenuOffDuringAPressCancelsIt) {
    touch(TouchPhase::Began, Vec2(160, 240));
    menu->setEnabled(false);
    // The press must be dropped at once, not when the finger lifts, so the Ended that follows
    // finds nothing to activate.
    EXPECT_FALSE(item->isPressed());
    touch(TouchPhase::Ended, Vec2(160, 240));
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, ADisabledMenuTakesNoTouch) {
    menu->setEnabled(false);
    touch(TouchPhase::Began, Vec2(160, 240));
    touch(TouchPhase::Ended, Vec2(160, 240));
    EXPECT_EQ(activations, 0);
}

} // namespace
} // namespace spoke::testing
