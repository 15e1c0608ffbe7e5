/*
 * Tests nodes in a tree: their transforms, drawing order, tags, removal, colour cascade, culling
 * and stage callbacks. Drawing tests build a tree of coloured markers, visit it into a DrawList
 * and read the ids back from the red channel, so an expected result is a plain list of numbers.
 * Some visit the tree directly; others put nodes in a running scene and step it with runFrames,
 * which also empties the release pool. That pool decides how long a bare node pointer stays good:
 * it may be read until the next frame unless a parent or a Ref holds the node. Tests that count
 * live objects therefore run a frame before they count.
 */
#include "action/Action.h"
#include "base/Object.h"
#include "base/Ref.h"
#include "engine/runtime_fixture.h"
#include "render/DrawList.h"
#include "runtime/Scheduler.h"
#include "scene/Node.h"
#include "scene/Scene.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace spoke {
namespace {

// An absolute tolerance: coordinates here run to a few hundred, where neighbouring floats are
// about 0.00003 apart, and the expected values of the eighth turn are written to four decimals.
constexpr float kTolerance = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), kTolerance);
    EXPECT_NEAR(actual.minY(), expected.minY(), kTolerance);
    // The size is compared as well as the corner, so a mirrored node whose box came out with a
    // negative width would fail even if it covered the right area.
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

// The anchor is a fraction of the size, and the rotation is in degrees, positive clockwise. The
// defaults let a case leave out scale and turn when they play no part.
struct Placement {
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
};

void place(Node* node, const Placement& p) {
    node->setPosition(p.position);
    node->setAnchorPoint(p.anchor);
    node->setContentSize(p.size);
    node->setScaleX(p.scaleX);
    node->setScaleY(p.scaleY);
    node->setRotation(p.rotation);
}

// A colour layer whose red channel names it, so the draw list shows who drew in what order.
ColourLayer* marker(uint8_t id) {
    // The culling cases count on the 10 by 10 size: a marker whose left edge is at -10 just
    // touches 0 from outside.
    return ColourLayer::create(Rgba{id, 0, 0, 255}, 10, 10);
}

// The markers a draw list holds, in drawing order.
std::vector<int> idsOf(const DrawList& list) {
    std::vector<int> ids;
    // A quad takes four vertices of one colour, so the first of each four is enough to name it.
    for (std::size_t i = 0; i < list.vertices().size(); i += 4)
        ids.push_back(list.vertices()[i].colour.r);
    return ids;
}

std::vector<int> drawnIds(Node* root) {
    DrawList list;
    // The list has no visible area, so nothing is culled, and the identity transform makes the
    // root's parent space the world.
    root->visit(list, Transform::identity());
    return idsOf(list);
}

// The same with only the visible area drawn.
std::vector<int> drawnIdsWithin(Node* root, const Rect& visible) {
    DrawList list;
    // The area has to be set before the visit, since the visit is what fills the list.
    list.setVisibleArea(visible);
    root->visit(list, Transform::identity());
    return idsOf(list);
}

std::vector<int> childIds(const Node* parent) {
    // Reads the order of children() itself, without a visit, and the nodes' own colours instead of
    // the drawn ones.
    std::vector<int> ids;
    for (const Node* child : parent->children())
        ids.push_back(child->colour().r);
    return ids;
}

using NodeTest = testing::RuntimeTest;
using testing::kFrameSeconds;

// An endless action that counts a call every frame.
Action* countingEveryFrame(int& calls) {
    // The callback keeps a reference to the counter, so the counter must live as long as the
    // action can still run.
    return RepeatForever::create(
        Sequence::create({Delay::create(kFrameSeconds), CallBack::create([&calls] { ++calls; })}));
}

// nodePoint and parentPoint are one point in two spaces, so a case checks the transform one way
// and its inverse the other.
struct SpaceCase {
    const char* what;
    Placement placement;
    Vec2 nodePoint;
    Vec2 parentPoint;
};

TEST_F(NodeTest, NodeToParentMapsHandComputedPointsAndBack) {
    // The order is anchor, scale, turn, then position. In "turn and scale about the middle", (40,
    // 20) less the pivot (20, 10) is (20, 10), doubled (40, 20), turned clockwise (20, -40), and
    // moved by (100, 50) gives (120, 10). Turning before scaling would show in the stretched cases
    // only, such as the one with scale 2 by 1.
    const SpaceCase cases[] = {
        {"anchor in the middle", {{100, 50}, {0.5f, 0.5f}, {40, 20}}, {0, 0}, {80, 40}},
        {"scale x and y from the corner", {{100, 50}, {0, 0}, {40, 20}, 2, 3}, {10, 10}, {120, 80}},
        {"quarter turn clockwise: +x goes down", {{100, 50}, {0, 0}, {40, 20}, 1, 1, 90}, {10, 0}, {100, 40}},
        {"quarter turn clockwise: +y goes right",
         {{100, 50}, {0, 0}, {40, 20}, 1, 1, 90},
         {0, 10},
         {110, 50}},
        {"turn and scale about the middle",
         {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 90},
         {40, 20},
         {120, 10}},
        {"negative turn, stretched, anchor right", {{0, 0}, {1, 0}, {10, 10}, 2, 1, -90}, {0, 0}, {0, -20}},
        {"half turn about the middle", {{50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 180}, {0, 0}, {60, 60}},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        // Read once before placing, so a stale cached transform would show.
        node->nodeToParentTransform();
        place(node, c.placement);
        expectNear(node->nodeToParentTransform().apply(c.nodePoint), c.parentPoint);
        // A parentless node's parent space is the world.
        expectNear(node->convertToWorldSpace(c.nodePoint), c.parentPoint);
        expectNear(node->convertToNodeSpace(c.parentPoint), c.nodePoint);
        expectNear(node->worldToNodeTransform().apply(c.parentPoint), c.nodePoint);
        // The anchor point always lands on the position.
        const Vec2 pivot(c.placement.anchor.x * c.placement.size.width,
                         c.placement.anchor.y * c.placement.size.height);
        expectNear(node->convertToWorldSpace(pivot), c.placement.position);
    }
}

TEST_F(NodeTest, WorldSpaceComposesTheAncestors) {
    Node* parent = Node::create();
    // With a content size of zero the anchor moves nothing, so the sums below need just the
    // position, scale and turn.
    place(parent, {{100, 100}, {0, 0}, {0, 0}, 2, 2, 90});
    Node* child = Node::create();
    place(child, {{10, 0}, {0, 0}, {4, 4}});
    parent->addChild(child);

    // (1, 0) is (11, 0) in the parent, doubled to (22, 0), turned to (0, -22).
    expectNear(child->convertToWorldSpace(Vec2(1, 0)), Vec2(100, 78));
    // (0, 2) is (10, 2) in the parent, doubled to (20, 4), turned to (4, -20).
    expectNear(child->convertToWorldSpace(Vec2(0, 2)), Vec2(104, 80));
    expectNear(child->convertToNodeSpace(Vec2(104, 80)), Vec2(0, 2));

    // Moving the parent moves the child's world space with it.
    parent->setPosition(0, 0);
    // The child's world points were already asked for before the move, so a world transform kept
    // from then would still give (104, 80).
    expectNear(child->convertToWorldSpace(Vec2(0, 2)), Vec2(4, -20));
    expectNear(child->nodeToWorldTransform().apply(Vec2(1, 0)), Vec2(0, -22));
}

TEST_F(NodeTest, BoundingBoxIsTheTurnedAndScaledContentInTheParent) {
    // The box is the smallest upright one around the placed content. For the doubled quarter turn,
    // 40 by 20 becomes 80 by 40, then 40 wide and 80 high about (100, 50), so its corner is (80,
    // 10). The mirrored case reaches from x = 10 back to 0, and its box still has a positive
    // width.
    const struct {
        const char* what;
        Placement placement;
        Rect box;
    } cases[] = {
        {"plain", {{100, 50}, {0.5f, 0.5f}, {40, 20}}, {80, 40, 40, 20}},
        {"quarter turn, doubled", {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 90}, {80, 10, 40, 80}},
        {"eighth turn of a square",
         {{0, 0}, {0.5f, 0.5f}, {10, 10}, 1, 1, 45},
         {-7.0711f, -7.0711f, 14.1421f, 14.1421f}},
        {"mirrored in x from the corner", {{10, 10}, {0, 0}, {10, 5}, -1, 1}, {0, 10, 10, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        place(node, c.placement);
        // A parent elsewhere does not change the box: it is in the parent's own space.
        Node* parent = Node::create();
        parent->setPosition(500, 500);
        parent->setRotation(30);
        parent->addChild(node);
        expectNear(node->boundingBox(), c.box);
    }
}

TEST_F(NodeTest, DrawsByZOrderThenArrivalWithNegativesBeforeTheParent) {
    Node* parent = marker(100);
    parent->addChild(marker(1), 0);
    parent->addChild(marker(2), -1);
    parent->addChild(marker(3), 1);
    parent->addChild(marker(4), 0);
    Node* five = marker(5);
    parent->addChild(five, -1);
    five->addChild(marker(51), 1);
    five->addChild(marker(50), -2);

    // Asked for before the first draw, so the children have to be in order without a visit to sort
    // them.
    EXPECT_EQ(childIds(parent), (std::vector<int>{2, 5, 1, 4, 3}));
    // Z orders compare siblings, not the whole tree: 50 and 51 stay next to their parent 5, and
    // all three come before 100 because 5 has z order -1.
    EXPECT_EQ(drawnIds(parent), (std::vector<int>{2, 50, 5, 51, 100, 1, 4, 3}));
}

TEST_F(NodeTest, SetZOrderReordersKeepingArrivalForTies) {
    Node* parent = marker(100);
    Node* one = marker(1);
    Node* four = marker(4);
    parent->addChild(one, 0);
    parent->addChild(marker(2), -1);
    parent->addChild(marker(3), 1);
    parent->addChild(four, 0);
    parent->addChild(marker(5), -1);

    one->setZOrder(2);
    EXPECT_EQ(drawnIds(parent), (std::vector<int>{2, 5, 100, 4, 3, 1}));
    // 4 was added after 2 and before 5, so among the children at -1 it goes between them. Placing
    // a changed node last among its equals would give 2, 5, 4.
    four->setZOrder(-1);
    EXPECT_EQ(four->zOrder(), -1);
    EXPECT_EQ(drawnIds(parent), (std::vector<int>{2, 4, 5, 100, 3, 1}));
}

TEST_F(NodeTest, ChildByTagFindsTheFirstAdded) {
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    Node* other = Node::create();
    parent->addChild(first, 5, 7);
    parent->addChild(other, 0, 8);
    parent->addChild(second, -3, 7); // drawn before the first

    EXPECT_EQ(parent->childByTag(7), first);
    EXPECT_EQ(parent->childByTag(8), other);
    EXPECT_EQ(parent->childByTag(9), nullptr);

    // Takes away one child, the first added with the tag, though the second comes earlier in
    // drawing order. The second is then the one that the tag finds.
    parent->removeChildByTag(7);
    // No frame has run since the node was made, so the release pool still holds it and the pointer
    // may be read after the removal.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(parent->childByTag(7), second);
}

TEST_F(NodeTest, AddChildRefusesANodeWithAParentOrAnAncestor) {
    Node* root = Node::create();
    Node* child = addNode(root);
    Node* grandchild = addNode(child);
    Node* other = Node::create();

    // The child already has a parent, so the call must change nothing: the child stays under root
    // and the other node stays empty.
    other->addChild(child);
    EXPECT_EQ(child->parent(), root);
    EXPECT_TRUE(other->children().empty());
    // root has no parent, so being an ancestor is the one reason to refuse it. grandchild stands
    // for adding a node to itself. Accepting either would close a loop in the tree.
    for (Node* ancestor : {root, grandchild}) {
        grandchild->addChild(ancestor);
        EXPECT_TRUE(grandchild->children().empty());
    }
    EXPECT_EQ(root->parent(), nullptr);
}

// Both nodes are passed to each way of removing, as some are called on the parent and some on the
// child.
struct Removal {
    const char* what;
    std::function<void(Node* parent, Node* child)> remove;
};

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndCallbacksAndFreesTheNode) {
    // Being constexpr, the tag can be used in the lambda below without a capture.
    constexpr int kTag = 42;
    const Removal removals[] = {
        {"removeChild", [](Node* parent, Node* child) { parent->removeChild(child); }},
        {"removeChildByTag", [](Node* parent, Node*) { parent->removeChildByTag(kTag); }},
        {"removeFromParent", [](Node*, Node* child) { child->removeFromParent(); }},
        {"removeAllChildren", [](Node* parent, Node*) { parent->removeAllChildren(); }},
    };
    Scene* scene = startScene();
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.what);
        runFrames(1);
        // Counted after a frame, so that objects the release pool held from setting up the scene
        // or from the last round are gone from the baseline.
        const long before = Object::liveCount();
        int ticks = 0, calls = 0;
        // The Ref keeps the node, and through it the grandchild, alive after the removal, so both
        // can still be asked about their state.
        Ref<Node> node(Node::create());
        Node* grandchild = addNode(node.get());
        scene->addChild(node.get(), 0, kTag);
        node->runAction(countingEveryFrame(calls));
        // The callback sits on the grandchild while the action sits on the node, so the clean-up
        // has to reach down the subtree to stop both.
        grandchild->schedule("tick", 0, [&](float) { ++ticks; });
        runFrames(3);
        ASSERT_GT(calls, 0);
        ASSERT_GT(ticks, 0);

        r.remove(scene, node.get());
        EXPECT_FALSE(node->isOnStage());
        EXPECT_EQ(node->runningActionCount(), 0);
        EXPECT_FALSE(Scheduler::shared().isScheduled(grandchild, "tick"));

        // Back on stage, nothing starts again: clean-up forgot them.
        const int callsAtRemoval = calls, ticksAtRemoval = ticks;
        scene->addChild(node.get());
        runFrames(3);
        EXPECT_EQ(calls, callsAtRemoval);
        EXPECT_EQ(ticks, ticksAtRemoval);

        node->removeFromParent();
        // Order matters for the count: the parent lets go first, then this Ref, then the frame
        // empties the pool. If an action or a scheduled callback still held the node, the count
        // would stay above the baseline.
        node = nullptr;
        runFrames(1);
        EXPECT_EQ(Object::liveCount(), before);
    }
}

TEST_F(NodeTest, NodeRemovingItselfFromItsOwnCallbackIsFreed) {
    const struct {
        const char* what;
        std::function<void(Node* node, std::function<void()> removeSelf)> arm;
    } ways[] = {
        {"from an action",
         [](Node* node, std::function<void()> removeSelf) {
             // The fade comes after the callback, so the sequence still has a step left for this
             // node when the node is removed in the middle of it.
             node->runAction(Sequence::create(
                 {Delay::create(kFrameSeconds), CallBack::create(removeSelf), FadeOut::create(1)}));
         }},
        {"from a scheduled callback",
         [](Node* node, std::function<void()> removeSelf) {
             node->schedule("leave", kFrameSeconds, [removeSelf](float) { removeSelf(); });
             // A second callback on the same node leaves the scheduler with another entry for it
             // when the first one removes the node.
             node->schedule("after", 0, [](float) {});
         }},
    };
    Scene* scene = startScene();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        runFrames(1);
        const long before = Object::liveCount();
        // A bare pointer on purpose: a Ref here would keep the node alive and hide the case being
        // tested. After the frames below run, the pointer must not be used.
        Node* node = addNode(scene);
        addNode(node);
        runFrames(1); // the release pool lets go: the scene holds the only reference
        way.arm(node, [node] { node->removeFromParent(); });
        runFrames(3);
        EXPECT_TRUE(scene->children().empty());
        EXPECT_EQ(Object::liveCount(), before);
    }
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsForTheNextStay) {
    Scene* scene = startScene();
    Ref<Node> node(Node::create());
    scene->addChild(node.get());
    int calls = 0;
    node->runAction(countingEveryFrame(calls));
    runFrames(2);
    ASSERT_GT(calls, 0);

    // Passing false skips the clean-up: the action stays attached but stands still off the stage,
    // so the count of calls stops while runningActionCount stays 1. The Ref keeps the node alive
    // meanwhile.
    node->removeFromParent(false);
    const int callsOffStage = calls;
    runFrames(3);
    EXPECT_EQ(calls, callsOffStage);
    EXPECT_EQ(node->runningActionCount(), 1);

    scene->addChild(node.get());
    runFrames(3);
    EXPECT_GT(calls, callsOffStage);
}

TEST_F(NodeTest, ColourAndOpacityCascadeOnlyWhereTurnedOn) {
    const Rgb parentColour{255, 51, 0};
    const Rgb childColour{102, 255, 255};
    // The channels multiply as parts of 255: 255 * 102 / 255 = 102, 51 * 255 / 255 = 51 and 0 *
    // 255 / 255 = 0. An opacity of 255 under one of 51 likewise gives 51.
    const Rgb mixed{102, 51, 0};
    const struct {
        bool cascadeColour, cascadeOpacity;
        Rgb colour;
        uint8_t opacity;
    } cases[] = {
        {false, false, childColour, 255},
        {true, false, mixed, 255},
        {false, true, childColour, 51},
        {true, true, mixed, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "colour " << c.cascadeColour << " opacity " << c.cascadeOpacity);
        Node* parent = Node::create();
        parent->setColour(parentColour);
        parent->setOpacity(51);
        parent->setCascadeColour(c.cascadeColour);
        parent->setCascadeOpacity(c.cascadeOpacity);
        ColourLayer* child =
            ColourLayer::create(Rgba{childColour.r, childColour.g, childColour.b, 255}, 10, 10);
        // Added after the parent is fully set, so joining the parent has to bring its colour and
        // opacity to the child without a further setter call.
        parent->addChild(child);

        EXPECT_EQ(child->displayedColour(), c.colour);
        EXPECT_EQ(child->displayedOpacity(), c.opacity);
        // What is drawn carries the displayed values, not the node's own.
        DrawList list;
        parent->visit(list, Transform::identity());
        // The parent is a plain node and draws nothing, so the single quad is the child's.
        ASSERT_EQ(list.quadCount(), 1u);
        const Rgba drawn = list.vertices()[0].colour;
        EXPECT_EQ((Rgb{drawn.r, drawn.g, drawn.b}), c.colour);
        EXPECT_EQ(drawn.a, c.opacity);
    }
}

TEST_F(NodeTest, CascadeReachesGrandchildrenThroughCascadingNodesAndFollowsChanges) {
    Node* root = Node::create();
    Node* middle = addNode(root);
    Node* leaf = addNode(middle);
    root->setCascadeOpacity(true);
    root->setOpacity(102);
    middle->setOpacity(128);

    EXPECT_EQ(leaf->displayedOpacity(), 255); // the middle does not pass it on
    // Both opacities were set before this, so turning the cascade on must by itself bring the leaf
    // up to date.
    middle->setCascadeOpacity(true);
    EXPECT_EQ(middle->displayedOpacity(), 51); // 128 * 102 / 255
    EXPECT_EQ(leaf->displayedOpacity(), 51);
    root->setOpacity(0);
    EXPECT_EQ(leaf->displayedOpacity(), 0);
}

TEST_F(NodeTest, InvisibleNodeHidesItsSubtreeFromTheDrawList) {
    Scene* scene = startScene();
    Node* holder = addNode(scene);
    Node* layer = marker(1);
    holder->addChild(layer);
    layer->addChild(marker(2));
    scene->addChild(marker(3));
    runFrames(1);
    EXPECT_EQ(runner().drawList().quadCount(), 3u);

    // Only the holder is hidden. Markers 1 and 2 keep their own visible flags and drop out because
    // their ancestor is skipped, which leaves marker 3.
    holder->setVisible(false);
    runFrames(1);
    EXPECT_EQ(runner().drawList().quadCount(), 1u);
    EXPECT_EQ(runner().drawList().vertices()[0].colour.r, 3);
}

struct CullCase {
    const char* name;
    Placement placement;
    bool drawn;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const CullCase& c) {
    return out << c.name;
}

// Marker 1 placed as the case says (content 10 x 10, anchor as given) inside a 100 x 100 area.
const CullCase kCullCases[] = {
    {"inside", {Vec2(50, 50), Vec2(), Size(10, 10)}, true},
    {"straddling the left edge", {Vec2(-5, 50), Vec2(), Size(10, 10)}, true},
    {"wholly left", {Vec2(-11, 50), Vec2(), Size(10, 10)}, false},
    {"touching the left edge from outside", {Vec2(-10, 50), Vec2(), Size(10, 10)}, false},
    {"wholly right", {Vec2(100, 50), Vec2(), Size(10, 10)}, false},
    {"wholly above", {Vec2(50, 101), Vec2(), Size(10, 10)}, false},
    {"wholly below", {Vec2(50, -10), Vec2(), Size(10, 10)}, false},
    {"turned into view", {Vec2(-2, 50), Vec2(1, 0), Size(10, 10), 1, 1, 45}, true},
    {"scaled into view", {Vec2(-20, 50), Vec2(), Size(10, 10), 3, 1}, true},
};

// Two cases are in view only through their transform. Turned 45 degrees about its lower right
// corner at x = -2, the marker's upper right corner moves to about x = 5. Scaled by 3 in x from
// -20, it reaches 10.
class CullTest : public NodeTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullTest, ANodeWhollyOffTheVisibleAreaIsNotDrawnButItsChildrenAreVisited) {
    Node* root = Node::create();
    ColourLayer* placed = marker(1);
    place(placed, GetParam().placement);
    // A child that is always in view, wherever its parent is.
    ColourLayer* child = marker(2);
    // The marker has no parent yet, but root is left unplaced, so the world point (40, 40) still
    // holds once the marker is added to it.
    child->setPosition(placed->convertToNodeSpace(Vec2(40, 40)));
    placed->addChild(child);
    root->addChild(placed);

    // Marker 2 is expected in both results: leaving out a node's own quad must not leave out its
    // children.
    const std::vector<int> expected = GetParam().drawn ? std::vector<int>{1, 2} : std::vector<int>{2};
    EXPECT_EQ(drawnIdsWithin(root, Rect(0, 0, 100, 100)), expected);
}

INSTANTIATE_TEST_SUITE_P(Placements, CullTest, ::testing::ValuesIn(kCullCases), CaseName());

// A still group wholly off the visible area, with a child and a grandchild also off it.
struct OffScreenGroup {
    // Nothing but the release pool holds root, so a test must not run frames while it uses the
    // group. draw() visits the tree directly and leaves the pool alone.
    Node* root = Node::create();
    ColourLayer* group = marker(1);
    ColourLayer* child = marker(2);
    ColourLayer* grandchild = marker(3);
    OffScreenGroup() {
        // Ten wide, the group ends at x = -90. The child and grandchild sit at its origin, so a
        // local x inside it is 100 more than the world x.
        group->setPosition(-100, 50);
        group->addChild(child);
        child->addChild(grandchild);
        root->addChild(group);
    }
    std::vector<int> draw() const { return drawnIdsWithin(root, Rect(0, 0, 100, 100)); }
};

struct StillGroupCase {
    const char* name;
    std::function<void(OffScreenGroup&)> change;
    int shown; // the marker the change brings into view
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const StillGroupCase& c) {
    return out << c.name;
}

// In world x, the scaled child reaches from -100 to -100 + 12 * 10 = 20, and so does the grown
// one. The anchor of -15 widths shifts the child right by 150, to 50. Whatever is moved to 150
// also lands at 50.
const StillGroupCase kStillGroupCases[] = {
    {"child moved", [](OffScreenGroup& g) { g.child->setPosition(150, 0); }, 2},
    {"child scaled", [](OffScreenGroup& g) { g.child->setScale(12); }, 2},
    {"child turned",
     [](OffScreenGroup& g) {
         // Turned half round its right edge, which lies just left of the visible area.
         g.child->setAnchorPoint(Vec2(1, 0));
         g.child->setPosition(95, 0);
         // The move to 95 is a change too. These draws let the group settle again, so that the
         // turn alone has to bring it back. The child now spans -15 to -5, and the half turn about
         // -5 takes it to 5. A failure here leaves just the lambda, not the test.
         ASSERT_EQ(g.draw(), std::vector<int>{});
         ASSERT_EQ(g.draw(), std::vector<int>{});
         g.child->setRotation(180);
     },
     2},
    {"child grown", [](OffScreenGroup& g) { g.child->setContentSize(Size(120, 10)); }, 2},
    {"child's anchor moved", [](OffScreenGroup& g) { g.child->setAnchorPoint(Vec2(-15, 0)); }, 2},
    {"grandchild moved", [](OffScreenGroup& g) { g.grandchild->setPosition(150, 0); }, 3},
    {"child added in view",
     [](OffScreenGroup& g) {
         ColourLayer* added = marker(5);
         added->setPosition(150, 0);
         g.child->addChild(added);
     },
     5},
    {"group moved", [](OffScreenGroup& g) { g.group->setPosition(50, 50); }, 1},
};

class StillGroupTest : public NodeTest, public ::testing::WithParamInterface<StillGroupCase> {};

TEST_P(StillGroupTest, AStillGroupOffTheVisibleAreaIsDrawnAgainOnceAChangeBringsItIntoView) {
    OffScreenGroup g;
    // A few frames for the group to be known as still and passed over.
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(g.draw(), std::vector<int>{}) << "frame " << frame;
    GetParam().change(g);
    const std::vector<int> drawn = g.draw();
    // Looks for one marker instead of comparing the list, as a change can show others too: moving
    // the child brings the grandchild along.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), GetParam().shown), drawn.end());
    // And the frames after, once the group keeps still again.
    EXPECT_EQ(g.draw(), drawn);
    EXPECT_EQ(g.draw(), drawn);
}

// The case names hold spaces and an apostrophe, which gtest does not accept in test names, so the
// last argument has to give usable ones.
INSTANTIATE_TEST_SUITE_P(Changes, StillGroupTest, ::testing::ValuesIn(kStillGroupCases), CaseName());

TEST_F(NodeTest, AHiddenChildInViewIsDrawnOnceShownUnderAStillGroup) {
    OffScreenGroup g;
    ColourLayer* hidden = marker(4);
    // At world x = 50 the marker lies in view all along and is missing just because it is hidden.
    // Showing it moves nothing, so the change of visibility alone must end the passing over of the
    // group.
    hidden->setPosition(150, 0);
    hidden->setVisible(false);
    g.group->addChild(hidden);
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(g.draw(), std::vector<int>{}) << "frame " << frame;
    hidden->setVisible(true);
    EXPECT_EQ(g.draw(), std::vector<int>{4});
}

TEST_F(NodeTest, ATurnGivenWithItsCosineAndSinePlacesTheNodeAsTheAngleAlone) {
    constexpr float kRadiansPerDegree = 3.14159265f / 180;
    for (float degrees : {0.0f, 30.0f, -45.0f, 90.0f, 180.0f, 271.5f}) {
        SCOPED_TRACE(degrees);
        Node* given = Node::create();
        Node* alone = Node::create();
        for (Node* node : {given, alone}) {
            node->setContentSize(Size(40, 20));
            // An anchor away from the corner makes tx and ty depend on the turn too, and the
            // unequal scales keep the other four components distinct.
            node->setAnchorPoint(Vec2(0.5f, 0.25f));
            node->setPosition(7, -3);
            node->setScale(2, 0.5f);
        }
        const float radians = degrees * kRadiansPerDegree;
        // The cosine and sine must belong to the same angle as the degrees, since the node takes
        // them as given.
        given->setRotation(degrees, std::cos(radians), std::sin(radians));
        alone->setRotation(degrees);
        EXPECT_FLOAT_EQ(given->rotation(), degrees);
        const Transform a = given->nodeToParentTransform(), b = alone->nodeToParentTransform();
        for (auto [x, y] :
             {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.tx, b.tx}, {a.ty, b.ty}})
            EXPECT_NEAR(x, y, 1e-4f);
        // Turned on by the angle alone, it works out its own.
        given->setRotation(degrees + 60);
        alone->setRotation(degrees + 60);
        // b carries the sine. From 90 to 150 degrees the sine goes from 1 to 0.5, so one kept from
        // the call above would show. None of the angles listed has the same sine 60 degrees on.
        EXPECT_NEAR(given->nodeToParentTransform().b, alone->nodeToParentTransform().b, 1e-6f);
    }
}

TEST_F(NodeTest, WithoutAVisibleAreaEverythingIsDrawn) {
    Node* root = Node::create();
    ColourLayer* far = marker(1);
    far->setPosition(-1e6f, -1e6f);
    root->addChild(far);
    EXPECT_EQ(drawnIds(root).size(), 1u);
}

TEST_F(NodeTest, TheSceneRunnerCullsToTheWindow) {
    Scene* scene = startScene();
    ColourLayer* off = marker(1);
    // The marker spans -20 to -10, left of the window's edge at 0. No visible area is set here, so
    // the runner has to supply it.
    off->setPosition(-20, 0);
    scene->addChild(off);
    scene->addChild(marker(2));
    runFrames(1);
    ASSERT_EQ(runner().drawList().quadCount(), 1u);
    EXPECT_EQ(runner().drawList().vertices()[0].colour.r, 2);
}

// Counts its stage callbacks.
class StageCounter : public Node {
  public:
    // Handed to the release pool like the other nodes here, so a parent must hold it before a
    // frame runs.
    static StageCounter* create() { return pooled(new StageCounter); }
    void onEnterStage() override {
        Node::onEnterStage();
        ++enters;
    }
    void onLeaveStage() override {
        Node::onLeaveStage();
        ++leaves;
    }
    int enters = 0, leaves = 0;
};

TEST_F(NodeTest, StageCallbacksReachTheWholeSubtreeOnce) {
    Scene* scene = startScene();
    StageCounter* holder = StageCounter::create();
    StageCounter* child = StageCounter::create();
    StageCounter* grandchild = StageCounter::create();
    // The subtree is put together off the stage, so adding the holder alone has to tell all three,
    // and a count of 2 would mean one was told twice.
    holder->addChild(child);
    child->addChild(grandchild);
    EXPECT_FALSE(grandchild->isOnStage());

    scene->addChild(holder);
    for (StageCounter* n : {holder, child, grandchild}) {
        EXPECT_TRUE(n->isOnStage());
        EXPECT_EQ(n->enters, 1);
    }
    StageCounter* late = StageCounter::create();
    // The child is already on stage, so the late node must enter during addChild itself, with no
    // frame run.
    child->addChild(late);
    EXPECT_TRUE(late->isOnStage());
    EXPECT_EQ(late->enters, 1);

    // No frame runs after this, so the pool still holds the nodes and their counters can be read.
    holder->removeFromParent();
    for (StageCounter* n : {holder, child, grandchild, late}) {
        EXPECT_FALSE(n->isOnStage());
        EXPECT_EQ(n->leaves, 1);
    }
}

} // namespace
} // namespace spoke
