/*
 * Builds the help book over an empty scene, touches it through the event dispatcher and steps the
 * runner a counted number of frames, so fades and slides are checked at exact times. Bridge calls
 * land in a recording host, where their order and number are compared. The single-page tests cover
 * the closing backdrop and its two fades. A second fixture builds on the first with three pages
 * and sorts the book's children into pages, arrows, dots and marker before paging is tested.
 */
#include "AppDelegate.h"
#include "Screens/HelpLayer.h"

#include "recording_host.h"

#include "FrameRate.h"
#include "Utils/GameViewHelper.h"
#include "base/ResourcePaths.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using recording_host::RecordingHost;
using spoke::Vec2;

// The frame counts below rest on a step of 1/60 s: 6 frames are 0.1 s, 12 are the 0.2 s page fade
// and 30 are a half-second slide.
constexpr float kFrameSeconds = kFrameStep;
constexpr int kCloseMenuTag = 1;
constexpr spoke::Rgb kGrey{166, 166, 166};
const std::vector<std::string> kThreePages = {"help_help.png", "help_back.png", "help_help.png"};

// The book over an empty scene on a 640 x 960 phone, as the title screen puts it up.
class HelpBookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto view = std::make_unique<spoke::View>("test", spoke::Size(640, 960));
        AppDelegate::configureView(*view);
        AppDelegate::nameScreens();
        spoke::SceneRunner::shared().setView(std::move(view));
        spoke::ResourcePaths::shared().setRoot(TEST_ASSETS);
        // Pages and marker are found by frame name, so the sheet must be in the cache before a
        // book is built. A failure here ends SetUp, and the test body is then skipped.
        ASSERT_TRUE(spoke::SpriteFrameCache::shared().addSheet("help_gameimage.plist"));
        scene_ = spoke::Scene::create();
        spoke::SceneRunner::shared().runFirstScene(scene_);
    }
    void TearDown() override { spoke::SceneRunner::shared().shutdown(); }

    // The scene takes the book as a child; a test that watches it close also holds a Ref, so that
    // it can still be asked for its parent after removal.
    HelpLayer* open(HelpLayer* book) {
        scene_->addChild(book, 28, 28);
        return book;
    }
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            spoke::SceneRunner::shared().frame(kFrameSeconds);
    }
    // Converting from the node's own space takes in its scale and the position of its parents, so
    // a scaled backdrop or an arrow inside a menu is hit in the middle.
    static Vec2 worldCentre(const spoke::Node* node) {
        const spoke::Size size = node->contentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    static void tap(const spoke::Node* node) {
        spoke::Touch touch;
        touch.location = touch.previousLocation = touch.startLocation = worldCentre(node);
        spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Began, {touch});
        spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Ended, {touch});
    }
    // Menus can carry tag 2 as well, so the cast drops them, and the frame test keeps the marker
    // out. Pages come back in child order, which is taken as page order.
    static std::vector<spoke::Sprite*> pagesOf(const HelpLayer* book) {
        std::vector<spoke::Sprite*> pages;
        for (spoke::Node* child : book->children())
            if (auto* sprite = dynamic_cast<spoke::Sprite*>(child); sprite && child->tag() == 2)
                if (sprite->frame() != spoke::SpriteFrameCache::shared().frame("help_point.png"))
                    pages.push_back(sprite);
        return pages;
    }
    // The backdrop that closes the book, or null.
    static const spoke::Node* backdropOf(const HelpLayer* book) {
        const spoke::Node* menu = book->childByTag(kCloseMenuTag);
        return menu && !menu->children().empty() ? menu->children()[0] : nullptr;
    }
    static spoke::Rect visible() { return spoke::SceneRunner::shared().view()->visibleRect(); }
    static Vec2 centre() { return Vec2(visible().midX(), visible().midY()); }

    RecordingHost host_;
    spoke::Scene* scene_ = nullptr;
};

TEST_F(HelpBookTest, TheGameBookShowsTheBackdropAndItsOnePageOnly) {
    HelpLayer* book = open(HelpLayer::create());
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"onSceneEnter(3)"});

    // The backdrop is stretched by its own rate on each axis, while the page takes the smaller
    // rate for both and so keeps its shape: rates of 1.0 and 1.2 give a page scale of 1.0.
    const Vec2 rate = GameViewHelper::getBGScaleRate();
    ASSERT_EQ(book->children().size(), 2u) << "no arrows, dots or marker with a single page";
    auto* closeMenu = dynamic_cast<spoke::Menu*>(book->children()[0]);
    ASSERT_NE(closeMenu, nullptr);
    EXPECT_EQ(closeMenu->tag(), kCloseMenuTag);
    EXPECT_EQ(closeMenu->zOrder(), 1);
    EXPECT_EQ(closeMenu->position(), centre());
    ASSERT_EQ(closeMenu->children().size(), 1u);
    const spoke::Node* backdrop = closeMenu->children()[0];
    EXPECT_GT(backdrop->contentSize().width, 0) << "help_back.png missing";
    EXPECT_FLOAT_EQ(backdrop->scaleX(), rate.x);
    EXPECT_FLOAT_EQ(backdrop->scaleY(), rate.y);

    auto* page = dynamic_cast<spoke::Sprite*>(book->children()[1]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tag(), 2);
    EXPECT_EQ(page->zOrder(), 2);
    EXPECT_EQ(page->frame(), spoke::SpriteFrameCache::shared().frame("help_help.png"));
    EXPECT_EQ(page->position(), centre());
    EXPECT_FLOAT_EQ(page->scaleX(), std::min(rate.x, rate.y));
    EXPECT_FLOAT_EQ(page->scaleY(), std::min(rate.x, rate.y));
    EXPECT_EQ(book->getCurrentPage(), 0);
}

// The page's 0.2 s fade is 12 frames and decides when the book goes. The second tap comes after 6
// frames; at 6 + 5 = 11 the book is still up and the 12th frame removes it, so the second tap has
// neither restarted nor lengthened the fade.
TEST_F(HelpBookTest, TouchingTheBackdropTwiceFadesThePageAndClosesTheBookOnce) {
    spoke::Ref<HelpLayer> book = open(HelpLayer::create());
    const spoke::Node* backdrop = backdropOf(book.get());
    ASSERT_NE(backdrop, nullptr);
    ASSERT_FALSE(pagesOf(book.get()).empty());
    spoke::Sprite* page = pagesOf(book.get()).front();
    host_.clear();

    tap(backdrop);
    runFrames(6);
    // One frame of this fade is about 21 steps of opacity, so a tolerance of 2 would show a fade
    // that is a single frame early or late.
    EXPECT_NEAR(page->opacity(), 255 / 2, 2) << "half way through the 0.2 s fade";
    tap(backdrop);
    runFrames(5);
    EXPECT_EQ(book->parent(), scene_) << "still up just before 0.2 s";
    EXPECT_TRUE(host_.calls().empty());

    runFrames(1);
    EXPECT_EQ(book->parent(), nullptr);
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"onSceneEnter(1)"});
    // Half a second outlasts both fades, so a close started by the second tap would have been
    // reported by now.
    runFrames(30);
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"onSceneEnter(1)"})
        << "the second touch's fades were dropped";
}

// The backdrop fades over 0.3 s on its menu, whose opacity the backdrop takes on: a third of
// the way in it is drawn at two thirds, while the page, faster, is half gone.
TEST_F(HelpBookTest, TheBackdropFadesOverAThirdOfASecondThroughItsMenu) {
    spoke::Ref<HelpLayer> book = open(HelpLayer::create());
    const spoke::Node* backdrop = backdropOf(book.get());
    ASSERT_NE(backdrop, nullptr);
    const spoke::Node* closeMenu = book->childByTag(kCloseMenuTag);
    EXPECT_EQ(backdrop->displayedOpacity(), 255);

    tap(backdrop);
    runFrames(6);
    EXPECT_NEAR(closeMenu->opacity(), 255 * 2 / 3, 2) << "0.1 s into the 0.3 s fade";
    EXPECT_EQ(backdrop->displayedOpacity(), closeMenu->opacity())
        << "the menu's opacity reaches the backdrop";
    EXPECT_EQ(backdrop->opacity(), 255) << "the fade runs on the menu, not on the backdrop";
}

TEST_F(HelpBookTest, ClosingReportsTheBackSceneItWasGiven) {
    spoke::Ref<HelpLayer> book = open(HelpLayer::createWithDefinedBackScene(GameSceneCode::Result));
    host_.clear();
    ASSERT_NE(backdropOf(book.get()), nullptr);
    tap(backdropOf(book.get()));
    runFrames(12);
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"onSceneEnter(2)"});
}

// A book of three pages, which the game itself never builds.
class ThreePageBookTest : public HelpBookTest {
  protected:
    // Tells the two paging menus apart by their item count: the arrows are a pair, the dots one
    // for each page. That works for three pages but would not for two, where both menus would have
    // two items.
    void SetUp() override {
        HelpBookTest::SetUp();
        book_ = open(HelpLayer::createWithPages(kThreePages));
        pages_ = pagesOf(book_);
        for (spoke::Node* child : book_->children()) {
            auto* menu = dynamic_cast<spoke::Menu*>(child);
            // Tag 2 leaves out the close menu, which has tag 1 and a single item and would
            // otherwise be taken for the dots.
            if (!menu || child->tag() != 2) continue;
            (menu->children().size() == 2 ? arrows_ : dots_) = menu;
        }
        for (spoke::Node* child : book_->children())
            if (auto* sprite = dynamic_cast<spoke::Sprite*>(child))
                if (sprite->frame() == spoke::SpriteFrameCache::shared().frame("help_point.png"))
                    marker_ = sprite;
    }
    float width() const { return visible().size.width; }
    // Every page where it rests when `page` is in view.
    void expectPagesAt(int page) const {
        // The index is cast before the subtraction because std::size_t minus a larger int wraps to
        // a huge value. With page 1 in view, page 0 belongs at 0 - 1 = -1 width from the centre
        // and page 2 at +1.
        for (std::size_t i = 0; i < pages_.size(); ++i)
            EXPECT_NEAR(pages_[i]->x(), centre().x + width() * (static_cast<float>(i) - page), 1e-3)
                << "page " << i;
    }
    Vec2 dotPosition(int page) const { return dots_->position() + dots_->childByTag(page)->position(); }

    HelpLayer* book_ = nullptr;
    std::vector<spoke::Sprite*> pages_;
    spoke::Menu* arrows_ = nullptr;
    spoke::Menu* dots_ = nullptr;
    spoke::Sprite* marker_ = nullptr;
};

TEST_F(ThreePageBookTest, PagesSitOneWidthApartWithArrowsOnTheEdgesAndDotsBelow) {
    ASSERT_EQ(pages_.size(), 3u);
    expectPagesAt(0);
    ASSERT_NE(arrows_, nullptr);
    ASSERT_NE(dots_, nullptr);
    ASSERT_NE(marker_, nullptr);

    const spoke::Rect page = pages_[0]->boundingBox();
    const spoke::Node* left = arrows_->children()[0];
    const spoke::Node* right = arrows_->children()[1];
    ASSERT_FLOAT_EQ(left->boundingBox().size.width, right->boundingBox().size.width);
    EXPECT_NEAR(worldCentre(left).x, page.minX(), 1e-3);
    EXPECT_NEAR(worldCentre(right).x, page.maxX(), 1e-3);
    EXPECT_NEAR(worldCentre(left).y, page.midY(), 1e-3);

    ASSERT_EQ(dots_->children().size(), 3u);
    const float dotHeight = dots_->childByTag(0)->boundingBox().size.height;
    EXPECT_NEAR(dots_->x(), page.midX(), 1e-3);
    // The dots' centre line lies half a dot below the page, so their tops touch its bottom edge.
    EXPECT_NEAR(dots_->y(), page.minY() - dotHeight / 2, 1e-3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dots_->childByTag(i)->colour(), kGrey);
    EXPECT_EQ(marker_->colour(), spoke::kWhite);
    EXPECT_EQ(marker_->position(), dotPosition(0));
}

TEST_F(ThreePageBookTest, ArrowsAndDotsSlideThePagesAndMoveTheMarker) {
    tap(arrows_->children()[0]);
    runFrames(30);
    EXPECT_EQ(book_->getCurrentPage(), 0) << "nothing left of the first page";
    expectPagesAt(0);

    tap(arrows_->children()[1]);
    EXPECT_EQ(book_->getCurrentPage(), 1);
    runFrames(15);
    EXPECT_NEAR(pages_[0]->x(), centre().x - width() / 2, 1e-3) << "half way after 0.25 s";
    runFrames(15);
    expectPagesAt(1);
    EXPECT_EQ(marker_->position(), dotPosition(1));

    tap(dots_->childByTag(2));
    runFrames(30);
    expectPagesAt(2);
    EXPECT_EQ(marker_->position(), dotPosition(2));

    // A tap on the current page's dot must start no slide; an action of zero distance would still
    // be counted here.
    tap(dots_->childByTag(2));
    for (const spoke::Sprite* page : pages_)
        EXPECT_EQ(page->runningActionCount(), 0);
    tap(arrows_->children()[1]);
    EXPECT_EQ(book_->getCurrentPage(), 2) << "nothing right of the last page";
}

// The first press already made page 1 current, so the second goes to page 2 with the pages a third
// of the way along. A slide of one width from there would end at 1/3 + 1 = 4/3 widths; landing
// exactly on 2 means the target comes from the page number.
TEST_F(ThreePageBookTest, APressDuringASlideStillEndsWithThePagesInPlace) {
    tap(arrows_->children()[1]);
    runFrames(10);
    tap(arrows_->children()[1]);
    runFrames(30);
    expectPagesAt(2);
    EXPECT_EQ(marker_->position(), dotPosition(2));
}

} // namespace
