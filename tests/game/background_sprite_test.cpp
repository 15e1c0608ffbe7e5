/*
 * Checks the geometry of the background strip and how its kind decides which tiles carry a
 * decoration. The first two tests set a content size of their own to get round numbers, while the
 * other two keep the size that create() gives and check the children by position, sprite frame and
 * order.
 */
#include "Game/Object/BackgroundSprite.h"

#include "ride_fixture.h"

namespace {

class BackgroundSpriteTest : public ::testing::Test {
  protected:
    // The engine is set up anew for each test and shut down after it, so sprite frames and scenes
    // do not carry over.
    void SetUp() override { ride::setUpEngine(spoke::Size(640, 960)); }
    void TearDown() override { spoke::SceneRunner::shared().shutdown(); }

    static bool showsFrame(const spoke::Node* node, const char* name) {
        auto* sprite = dynamic_cast<const spoke::Sprite*>(node);
        // The frame is tested for null before the comparison; otherwise a sprite with no frame
        // would match a name missing from the cache.
        return sprite && sprite->frame() && sprite->frame() == spoke::SpriteFrameCache::shared().frame(name);
    }
};

TEST_F(BackgroundSpriteTest, RectIsThreeTilesAroundThePosition) {
    BackgroundSprite* strip = BackgroundSprite::create(2);
    strip->setContentSize(spoke::Size(100, 50));
    for (spoke::Vec2 p : {spoke::Vec2(0, 0), spoke::Vec2(160, 240), spoke::Vec2(-1234.5f, 77)}) {
        strip->setPosition(p);
        spoke::Rect r = strip->getRect();
        // Half of three tiles of 100 is 150, so at (160, 240) the rect runs from 10 to 310 across
        // and from 215 to 265 up.
        EXPECT_FLOAT_EQ(r.origin.x, p.x - 150);
        EXPECT_FLOAT_EQ(r.origin.y, p.y - 25);
        EXPECT_FLOAT_EQ(r.size.width, 300);
        EXPECT_FLOAT_EQ(r.size.height, 50);
    }
}

TEST_F(BackgroundSpriteTest, MiddleTileBoundsAreExclusive) {
    BackgroundSprite* strip = BackgroundSprite::create(1);
    strip->setContentSize(spoke::Size(100, 50));
    strip->setPosition(200, 240);
    // A tile 100 wide centred on 200 has its edges at 150 and 250, and both count as outside.
    const std::vector<std::pair<float, bool>> cases = {
        {150, false}, {151, true}, {200, true}, {249, true}, {250, false}, {-1e9f, false}, {1e9f, false}};
    for (auto [x, inside] : cases)
        EXPECT_EQ(strip->isCenterBg(x), inside) << "x = " << x;
}

TEST_F(BackgroundSpriteTest, KindOneDecoratesTheSideTiles) {
    BackgroundSprite* strip = BackgroundSprite::create(1);
    spoke::Size size = strip->contentSize();
    // With a width of zero the expected positions below would all be zero as well and prove
    // nothing.
    ASSERT_GT(size.width, 0) << "main_back_1.png missing";
    ASSERT_EQ(strip->children().size(), 2u);
    const spoke::Node* right = strip->children()[0];
    const spoke::Node* left = strip->children()[1];
    // Side tiles stand a hundredth of a width nearer the middle than 1.5 and -0.5 would put them:
    // for a width of 100, at 149 and -49.
    EXPECT_FLOAT_EQ(right->x(), static_cast<float>(size.width * 1.49));
    EXPECT_FLOAT_EQ(left->x(), static_cast<float>(size.width * -0.49));
    for (const spoke::Node* tile : {right, left}) {
        EXPECT_TRUE(showsFrame(tile, "main_back_1.png"));
        EXPECT_FLOAT_EQ(tile->y(), size.height / 2);
        ASSERT_EQ(tile->children().size(), 1u);
        const spoke::Node* decoration = tile->children()[0];
        EXPECT_TRUE(showsFrame(decoration, "main_back_2.png"));
        EXPECT_FLOAT_EQ(decoration->x(), static_cast<float>(size.width * 0.5));
        EXPECT_FLOAT_EQ(decoration->y(), static_cast<float>(size.height * 0.65));
    }
}

TEST_F(BackgroundSpriteTest, EveryOtherKindDecoratesTheMiddleTile) {
    // Kind 1 is the special case; zero, a negative and an unused high number all take the other
    // branch.
    for (int kind : {0, 2, 7, -1}) {
        BackgroundSprite* strip = BackgroundSprite::create(kind);
        spoke::Size size = strip->contentSize();
        ASSERT_EQ(strip->children().size(), 3u) << "kind " << kind;
        // The decoration is added before the side tiles, which moves them to places 1 and 2 in the
        // list.
        EXPECT_TRUE(showsFrame(strip->children()[0], "main_back_2.png"));
        EXPECT_FLOAT_EQ(strip->children()[0]->y(), static_cast<float>(size.height * 0.65));
        EXPECT_FLOAT_EQ(strip->children()[1]->x(), static_cast<float>(size.width * 1.49));
        EXPECT_FLOAT_EQ(strip->children()[2]->x(), static_cast<float>(size.width * -0.49));
        EXPECT_TRUE(strip->children()[1]->children().empty());
        EXPECT_TRUE(strip->children()[2]->children().empty());
    }
}

} // namespace
