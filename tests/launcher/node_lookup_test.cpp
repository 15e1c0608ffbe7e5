/*
 * Finds nodes of the small tree by path and measures one of them in world points. A path is a row
 * of steps joined by dots: a plain number is a child's tag, and # with a number is its index in
 * drawing order. A lookup that fails returns null and leaves the reason in the string passed to
 * it.
 */
#include "launcher/NodeLookup.h"

#include "test_scene.h"

namespace launcher {
namespace {

class NodeLookupTest : public testing::SceneTest {};

TEST_F(NodeLookupTest, FollowsTagsAndDrawingOrder) {
    testing::SmallTree t = testing::makeSmallTree();
    struct Case {
        const char* path;
        spoke::Node* node;
    };
    // The button and the label share tag 7, and "5.7" gives the button, which is drawn first; the
    // label is reached by its index.
    const Case cases[] = {
        {"5", t.layer},     {"5.7", t.button}, {"5.#0", t.back},
        {"5.#1", t.button}, {"5.#2", t.label}, {"#0.#2", t.label},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(findByPath(t.scene, c.path, why), c.node) << c.path << ": " << why;
    }
}

TEST_F(NodeLookupTest, SaysWhereAPathStops) {
    testing::SmallTree t = testing::makeSmallTree();
    struct Case {
        const char* path;
        const char* why;
    };
    // The child count is that of the last node reached, not of the scene.
    const Case cases[] = {
        {"9", "no node at 9 (Scene has 1 children)"},
        {"5.#3", "no node at 5.#3 (Layer has 3 children)"},
        {"5.7.1", "no node at 5.7.1 (Node has 0 children)"},
        {"5.x", "bad step 'x' in 5.x"},
        {"", "empty path"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(findByPath(t.scene, c.path, why), nullptr) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
    std::string why;
    EXPECT_EQ(findByPath(nullptr, "5", why), nullptr);
    EXPECT_EQ(why, "no running scene");
}

TEST_F(NodeLookupTest, CentreIsInWorldPointsAfterEveryTransform) {
    testing::SmallTree t = testing::makeSmallTree();
    // Centred on (100, 200) in a layer placed at (10, 20).
    EXPECT_EQ(worldCentre(*t.button), spoke::Vec2(110, 220));
    spoke::Rect box = worldBox(*t.button);
    // The centre (110, 220) less half of 40 x 20.
    EXPECT_EQ(box.origin, spoke::Vec2(90, 210));
    EXPECT_EQ(box.size, spoke::Size(40, 20));

    // Doubled and turned a quarter: the box grows about the anchor and swaps its sides.
    t.button->setScale(2);
    // 40 x 20 doubles to 80 x 40 and turns into 40 x 80, so the origin is (110 - 20, 220 - 40).
    t.button->setRotation(90);
    box = worldBox(*t.button);
    EXPECT_NEAR(box.origin.x, 90, 1e-3);
    EXPECT_NEAR(box.origin.y, 180, 1e-3);
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);
    EXPECT_NEAR(worldCentre(*t.button).x, 110, 1e-3);
    EXPECT_NEAR(worldCentre(*t.button).y, 220, 1e-3);
}

} // namespace
} // namespace launcher
