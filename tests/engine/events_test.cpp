/*
 * Checks who hears a touch or a key, and in what order. The fixture puts three nodes on stage and
 * ties a touch listener to each; a test sends touches through the shared dispatcher, the listeners
 * write what they hear to one log, and the whole log is compared, so an unwanted call fails as
 * surely as a missing one. The dispatcher outlives each test, so listeners must be removed again:
 * TearDown takes the fixture's own, and a test takes those it adds.
 */
#include "engine/runtime_fixture.h"
#include "runtime/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spoke::testing {
namespace {

// Two overlapping buttons and a background: the background has an all-at-once listener, each
// button a one-by-one listener. The top button is drawn last.
class EventsTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Counted before the fixture adds its three, so that tests can compare against whatever
        // was registered already.
        listenersBefore = dispatcher().listenerCount();
        Scene* scene = startScene();
        background = addNode(scene, 0);
        bottom = addNode(scene, 1);
        top = addNode(scene, 2);
        whole = TouchListener::createAllAtOnce();
        whole->touchesBegan = [this](const std::vector<Touch*>& t) { record("whole began", t); };
        whole->touchesMoved = [this](const std::vector<Touch*>& t) { record("whole moved", t); };
        whole->touchesEnded = [this](const std::vector<Touch*>& t) { record("whole ended", t); };
        dispatcher().addListener(whole, background);
        lower = button("bottom", bottom);
        upper = button("top", top);
    }
    void TearDown() override {
        dispatcher().removeListener(whole);
        dispatcher().removeListener(lower);
        dispatcher().removeListener(upper);
        RuntimeTest::TearDown();
    }

    static EventDispatcher& dispatcher() { return EventDispatcher::shared(); }

    // Adds a listener that swallows touches and logs them under the given name. The claims value
    // is what touchBegan answers: true makes the touch this listener's, so its moves and end come
    // here too, and false lets it go on down.
    TouchListener* button(const std::string& name, Node* owner, bool claims = true) {
        TouchListener* listener = TouchListener::createOneByOne();
        listener->setSwallowTouches(true);
        // Name and claims are captured by value because the callbacks run long after this call has
        // returned.
        listener->touchBegan = [this, name, claims](Touch* t) {
            log.push_back(name + " began " + std::to_string(t->id));
            return claims;
        };
        listener->touchMoved = [this, name](Touch* t) {
            log.push_back(name + " moved " + std::to_string(t->id));
        };
        listener->touchEnded = [this, name](Touch* t) {
            log.push_back(name + " ended " + std::to_string(t->id));
        };
        dispatcher().addListener(listener, owner);
        return listener;
    }

    void record(const std::string& what, const std::vector<Touch*>& touches) {
        std::string ids;
        for (Touch* t : touches)
            ids += " " + std::to_string(t->id);
        log.push_back(what + ids);
    }

    static void send(TouchPhase phase, std::vector<int> ids) {
        // Each call builds new touches, so only the id links a move or an end to its beginning.
        // They all carry the same default positions, which leaves the drawing order to decide who
        // comes first.
        std::vector<Touch> touches;
        for (int id : ids)
            touches.push_back(Touch{id, {}, {}, {}});
        dispatcher().dispatchTouches(phase, touches);
    }

    using Log = std::vector<std::string>;
    Node *background = nullptr, *bottom = nullptr, *top = nullptr;
    TouchListener *whole = nullptr, *lower = nullptr, *upper = nullptr;
    std::size_t listenersBefore = 0;
    Log log;
};

TEST_F(EventsTest, TopListenerSwallowsItsTouchFromEveryoneBelow) {
    send(TouchPhase::Began, {0});
    send(TouchPhase::Moved, {0});
    send(TouchPhase::Ended, {0});

    // Neither the lower button nor the background appears, in the later phases as little as in the
    // first.
    EXPECT_EQ(log, (Log{"top began 0", "top moved 0", "top ended 0"}));
}

TEST_F(EventsTest, TouchNotClaimedGoesOnDown) {
    dispatcher().removeListener(upper);
    upper = button("top", top, false);

    send(TouchPhase::Began, {0});
    send(TouchPhase::Ended, {0});

    // The top button declined, so it hears no end. The bottom one claimed and swallowed the touch,
    // which keeps it from the background.
    EXPECT_EQ(log, (Log{"top began 0", "bottom began 0", "bottom ended 0"}));
}

TEST_F(EventsTest, NonSwallowingListenerPassesTouchesOn) {
    upper->setSwallowTouches(false);
    lower->setSwallowTouches(false);

    send(TouchPhase::Began, {3});
    send(TouchPhase::Moved, {3});

    // Claiming without swallowing lets a touch reach everyone. The one-by-one listeners come
    // first, from the top down, and the all-at-once listener last.
    EXPECT_EQ(log, (Log{"top began 3", "bottom began 3", "whole began 3", "top moved 3", "bottom moved 3",
                        "whole moved 3"}));
}

TEST_F(EventsTest, OnlyUnswallowedTouchesReachAllAtOnceListeners) {
    dispatcher().removeListener(upper);
    TouchListener* picky = TouchListener::createOneByOne();
    picky->setSwallowTouches(true);
    // Only touch 1 is claimed and swallowed. No touchEnded is set, so the end of touch 1 must also
    // pass without a callback to call.
    picky->touchBegan = [](Touch* t) { return t->id == 1; };
    dispatcher().addListener(picky, top);
    // Left enabled, the lower button would claim and swallow touches 0 and 2 before the background
    // could hear them.
    lower->setEnabled(false);

    send(TouchPhase::Began, {0, 1, 2});
    send(TouchPhase::Ended, {0, 1, 2});

    // The remaining touches arrive together in a single call for each phase.
    EXPECT_EQ(log, (Log{"whole began 0 2", "whole ended 0 2"}));
    dispatcher().removeListener(picky);
}

// Drawing order decides: a child with a negative z-order lies under its parent, a raised
// z-order brings a node to the top, hidden nodes take no part.
TEST_F(EventsTest, PriorityFollowsTheDrawingOrder) {
    // The nodes are now drawn in the order background, bottom, over, under, top. Touches go
    // through them in reverse, once swallowing is switched off.
    Node* under = addNode(top, -1);
    Node* over = addNode(bottom, 0);
    TouchListener* underTop = button("under-top", under, false);
    TouchListener* overBottom = button("over-bottom", over, false);

    send(TouchPhase::Began, {0});
    EXPECT_EQ(log, (Log{"top began 0"}));

    log.clear();
    upper->setSwallowTouches(false);
    lower->setSwallowTouches(false);
    send(TouchPhase::Began, {0});
    EXPECT_EQ(log, (Log{"top began 0", "under-top began 0", "over-bottom began 0", "bottom began 0",
                        "whole began 0"}));

    log.clear();
    // Hiding a node also takes out its children, so under-top falls silent although it was not
    // hidden itself.
    top->setVisible(false);
    bottom->setZOrder(3);
    send(TouchPhase::Began, {0});
    EXPECT_EQ(log, (Log{"over-bottom began 0", "bottom began 0", "whole began 0"}));

    dispatcher().removeListener(underTop);
    dispatcher().removeListener(overBottom);
}

TEST_F(EventsTest, OwnersOffStageTakeNoPart) {
    // The listener stays registered, but its owner is no longer on stage, so the touch passes to
    // the bottom button.
    top->removeFromParent();
    top = nullptr;

    send(TouchPhase::Began, {0});

    EXPECT_EQ(log, (Log{"bottom began 0"}));
}

TEST_F(EventsTest, ListenersMayBeRemovedDuringDispatch) {
    // Without this the removed listener's claim on touch 0 could keep it from the background.
    upper->setSwallowTouches(false);
    upper->touchBegan = [this](Touch*) {
        log.push_back("top removes");
        dispatcher().removeListener(lower);
        dispatcher().removeListener(upper);
        return true;
    };

    send(TouchPhase::Began, {0, 1});
    send(TouchPhase::Ended, {0, 1});

    // Both removals take effect at once: the lower button never hears touch 0, and touch 1 no
    // longer reaches the top one. Only the background's listener is left, hence the count of one
    // below.
    EXPECT_EQ(log, (Log{"top removes", "whole began 0 1", "whole ended 0 1"}));
    EXPECT_EQ(dispatcher().listenerCount(), listenersBefore + 1);
}

TEST_F(EventsTest, DisabledDispatcherDropsTouchesAndKeys) {
    KeyListener* keys = KeyListener::create();
    int pressed = 0;
    keys->keyPressed = [&](Key) { ++pressed; };
    dispatcher().addListener(keys, background);

    dispatcher().setEnabled(false);
    send(TouchPhase::Began, {0});
    dispatcher().dispatchKey(Key::Back, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pressed, 0);

    dispatcher().setEnabled(true);
    dispatcher().dispatchKey(Key::Back, true);
    // One press and not two: what came in while the dispatcher was disabled is dropped, not kept
    // for later.
    EXPECT_EQ(pressed, 1);
    dispatcher().removeListener(keys);
}

TEST_F(EventsTest, KeysReachEveryKeyListenerTopFirst) {
    std::vector<std::string> keyLog;
    auto keyListener = [&](const std::string& name, Node* owner) {
        KeyListener* listener = KeyListener::create();
        listener->keyPressed = [&keyLog, name](Key k) {
            keyLog.push_back(name + (k == Key::Back ? " back" : " other"));
        };
        listener->keyReleased = [&keyLog, name](Key) { keyLog.push_back(name + " released"); };
        dispatcher().addListener(listener, owner);
        return listener;
    };
    // The bottom listener is added first, so hearing the top one first shows that the drawing
    // order decides and not the order of adding.
    KeyListener* a = keyListener("bottom", bottom);
    KeyListener* b = keyListener("top", top);

    dispatcher().dispatchKey(Key::Back, true);
    dispatcher().dispatchKey(Key::Back, false);

    EXPECT_EQ(keyLog, (Log{"top back", "bottom back", "top released", "bottom released"}));
    // The callbacks hold a reference to the local keyLog, so they must be removed before the test
    // returns.
    dispatcher().removeListener(a);
    dispatcher().removeListener(b);
}

TEST_F(EventsTest, RemovingANodesListenersLeavesItsChildrensAlone) {
    Node* child = addNode(top);
    TouchListener* childListener = button("child", child);

    dispatcher().removeListenersFor(top);
    send(TouchPhase::Began, {0});

    EXPECT_EQ(log, (Log{"child began 0"}));
    // The child swallows the touch, so the log alone would not show that the top button's listener
    // is gone. The count does: the background's, the bottom button's and the child's remain.
    EXPECT_EQ(dispatcher().listenerCount(), listenersBefore + 3);
    dispatcher().removeListener(childListener);
}

} // namespace
} // namespace spoke::testing
