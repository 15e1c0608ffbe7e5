/*
 * Runs the play scene in a 960 x 640 frame and checks by bounding boxes that the start sign, the
 * help picture and the two steering buttons stay inside the window, with the buttons above the
 * road and the left one clear of the wheel.
 */
#include "fresh_process.h"
#include "ride_fixture.h"
#include "scene/Sprite.h"

namespace {

// A phone on its side: the play scene is not laid out for it, but what it shows stays usable.
class LandscapePlayTest : public ride::PlayTest {
  protected:
    spoke::Size frame() const override { return spoke::Size(960, 640); }
};

// Shared edges count as inside, so a sign flush with the window's top passes.
bool inside(const spoke::Rect& inner, const spoke::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

TEST_F(LandscapePlayTest, TheSignStaysInTheWindowAndTheButtonsOffTheRoad) {
    inFreshProcess([this] {
        GameScene* scene = startScene();
        runFrames(1);
        const spoke::Size window = spoke::SceneRunner::shared().windowSize();
        const spoke::Rect all(0, 0, window.width, window.height);
        const spoke::Node* sign = scene->childByTag(GameScene::kTapToStartTag);
        const spoke::Node* help = scene->childByTag(GameScene::kHelpPictureTag);
        ASSERT_NE(sign, nullptr);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(inside(sign->boundingBox(), all)) << "the sign's top " << sign->boundingBox().maxY();
        EXPECT_TRUE(inside(help->boundingBox(), all));
        EXPECT_NEAR(sign->boundingBox().minY(), help->boundingBox().maxY(), 1e-3)
            << "the sign sits on the picture";

        const float groundTop = 0.32f * window.height;
        const spoke::Rect left = layer()->getLeftButton()->boundingBox();
        const spoke::Rect right = layer()->getRightButton()->boundingBox();
        for (const spoke::Rect& button : {left, right}) {
            EXPECT_TRUE(inside(button, all));
            EXPECT_GT(button.minY(), groundTop) << "above the road";
        }
        // The Box2D radius is in metres and is scaled to points before it is taken from 160, the
        // wheel's centre line, to give its left edge.
        EXPECT_LT(left.maxX(), 160 - layer()->getWheelBody()->GetFixtureList()->GetShape()->m_radius *
                                         GameLayer::kPointsPerMetre)
            << "clear of the wheel";
        EXPECT_LT(left.maxX(), right.minX());
    });
}

} // namespace
