/*
 * Presses, drags and releases a menu button and checks its scale, tint and callback frame by
 * frame. The fixture draws its own small sheet of buttons into a scratch folder, loads it, shows
 * one item in a running scene and sends touches through the dispatcher. The usual button rests at
 * scale 0.8 and grows by 1.2 in 0.1 s, six frames, to 0.96; the scales checked below are points on
 * that way. The handler notes how the item looked when called, which shows whether it was restored
 * first.
 */
#include "Utils/MenuItemSpriteFrame.h"

#include "base/Log.h"
#include "render/TextureCache.h"
#include "runtime/Events.h"
#include "scene/Scene.h"
#include "scene/SpriteFrame.h"
#include "scratch_folder.h"
#include "utils_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using spoke::MenuItem;
using spoke::Rgb;
using spoke::Vec2;

const std::string kButton = "utils_button.png";
const std::string kButtonPressed = "utils_button_pressed.png";
const std::string kButtonOff = "utils_button_off.png";
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPressedGrey{166, 166, 166};
// The view is 640 x 960 pixels but 320 x 480 points, two pixels to a point, so this is its middle.
constexpr Vec2 kItemCentre(160, 240);
// At scale 0.8 the 60 x 40 item covers 48 x 32 points, x from 136 to 184 and y from 224 to 256,
// which leaves this point well outside even when the item has grown.
constexpr Vec2 kOffTheItem(20, 20);

// Writes a sheet of three 120 x 80 pixel frames (60 x 40 points) and returns its path.
std::string writeSheet(const std::filesystem::path& folder) {
    const std::string texture = (folder / "utils_buttons.png").string();
    // Three frames of 120 side by side make 360 pixels. One flat colour will do, as no test looks
    // at the picture itself.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 360, 80, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 200, 120, 40, 255));
    IMG_SavePNG(pixels, texture.c_str());
    SDL_FreeSurface(pixels);

    const std::string sheet = (folder / "utils_buttons.plist").string();
    std::ofstream out(sheet);
    out << "<plist><dict><key>frames</key><dict>";
    const std::string names[] = {kButton, kButtonPressed, kButtonOff};
    for (int i = 0; i < 3; ++i)
        out << "<key>" << names[i] << "</key><dict><key>frame</key><string>{{" << 120 * i
            << ",0},{120,80}}</string></dict>";
    out << "</dict><key>metadata</key><dict><key>textureFileName</key><string>" << texture
        << "</string></dict></dict></plist>";
    // The stream closes when the function returns, so the file is complete before the caller loads
    // it.
    return sheet;
}

// What a screen's button handler saw when it was called.
struct Handler {
    int calls = 0;
    Vec2 scale;
    Rgb colour;
    void buttonTouched(MenuItem* sender) {
        ++calls;
        scale = Vec2(sender->scaleX(), sender->scaleY());
        colour = sender->colour();
    }
};

// A button at the middle of a 640 x 960 phone, in a menu of the running scene, touched with
// one finger as the device reports it.
class MenuItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        utils::setUpView(spoke::Size(640, 960));
        sheet_ = writeSheet(folder_.path());
        ASSERT_TRUE(spoke::SpriteFrameCache::shared().addSheet(sheet_));
    }
    void TearDown() override {
        // The scene goes down first, while its frames are still loaded. The frame and texture
        // caches are shared by the whole program, so what this test put in is taken out again
        // before the next one writes its own sheet.
        spoke::SceneRunner::shared().shutdown();
        spoke::SpriteFrameCache::shared().removeSheet(sheet_);
        spoke::TextureCache::shared().remove((folder_.path() / "utils_buttons.png").string());
    }

    // Puts the item at scale 0.8 in the middle of a menu and runs the scene.
    MenuItemSpriteFrame* show(MenuItemSpriteFrame* item) {
        item->setPosition(kItemCentre);
        item->setScale(0.8f);
        spoke::Scene* scene = spoke::Scene::create();
        scene->addChild(spoke::Menu::create({item}));
        spoke::SceneRunner::shared().runFirstScene(scene);
        return item;
    }
    // The game's usual button: one frame for both states, pressed grey, growing by 1.2.
    MenuItemSpriteFrame* showButton() {
        MenuItemSpriteFrame* item =
            MenuItemSpriteFrame::create(kButton, kButton, &handler_, &Handler::buttonTouched);
        item->setSelectedColor(kPressedGrey);
        item->setSelectedScaleRatio(1.2f);
        return show(item);
    }

    static void touch(spoke::TouchPhase phase, Vec2 at) {
        spoke::Touch finger;
        finger.location = finger.previousLocation = finger.startLocation = at;
        spoke::EventDispatcher::shared().dispatchTouches(phase, {finger});
    }
    static void down(Vec2 at) { touch(spoke::TouchPhase::Began, at); }
    static void move(Vec2 at) { touch(spoke::TouchPhase::Moved, at); }
    static void up(Vec2 at) { touch(spoke::TouchPhase::Ended, at); }
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            spoke::SceneRunner::shared().frame(utils::kFrameSeconds);
    }

    Handler handler_;

  private:
    scratch::ScratchFolder folder_{"menu"};
    std::string sheet_;
};

void expectScale(const MenuItemSpriteFrame* item, float scale) {
    EXPECT_NEAR(item->scaleX(), scale, 1e-4f);
    EXPECT_NEAR(item->scaleY(), scale, 1e-4f);
}

TEST_F(MenuItemTest, PressGrowsTheItemByTheRatioInATenthOfASecond) {
    MenuItemSpriteFrame* item = showButton();
    down(kItemCentre);
    EXPECT_EQ(item->colour(), kPressedGrey);
    EXPECT_EQ(item->normalImage()->displayedColour(), kPressedGrey);
    // Three of the six frames add half of the growth, 0.8 + 0.16 / 2 = 0.88, and the next three
    // add the rest. The action is then gone and the item holds its size while the finger stays
    // down.
    runFrames(3);
    expectScale(item, 0.88f);
    runFrames(3);
    expectScale(item, 0.96f);
    EXPECT_EQ(item->actionByTag(MenuItemSpriteFrame::kFeedbackActionTag), nullptr);
    runFrames(6);
    expectScale(item, 0.96f);
    EXPECT_EQ(handler_.calls, 0);
}

TEST_F(MenuItemTest, ReleaseOnTheItemSnapsItBackBeforeTheCallback) {
    MenuItemSpriteFrame* item = showButton();
    down(kItemCentre);
    runFrames(3);
    // Released half way up, at 0.88. The frames run afterwards must not move the scale, which
    // shows that the growth was stopped and not just overwritten once.
    up(kItemCentre);
    EXPECT_EQ(handler_.calls, 1);
    EXPECT_EQ(handler_.scale, Vec2(0.8f, 0.8f));
    EXPECT_EQ(handler_.colour, kWhite);
    runFrames(6);
    expectScale(item, 0.8f);
}

TEST_F(MenuItemTest, LeavingTheItemSpringsBackWithoutACallback) {
    MenuItemSpriteFrame* item = showButton();
    down(kItemCentre);
    runFrames(6);
    move(kOffTheItem);
    // The tint goes at once, while the scale takes six frames to return.
    EXPECT_EQ(item->colour(), kWhite);
    runFrames(3);
    expectScale(item, 0.88f);
    runFrames(3);
    expectScale(item, 0.8f);
    up(kOffTheItem);
    EXPECT_EQ(handler_.calls, 0);
    expectScale(item, 0.8f);
}

// Half-way back (0.88, white) is not taken as the new resting state.
TEST_F(MenuItemTest, PressDuringTheSpringBackKeepsTheRestingScaleAndColour) {
    MenuItemSpriteFrame* item = showButton();
    down(kItemCentre);
    runFrames(6);
    move(kOffTheItem);
    runFrames(3);
    expectScale(item, 0.88f);
    // Coming back at 0.88 presses the item again. It must aim at 0.8 * 1.2 = 0.96; taking 0.88 as
    // the resting scale would give 1.056.
    move(kItemCentre);
    EXPECT_EQ(item->colour(), kPressedGrey);
    runFrames(6);
    expectScale(item, 0.96f);
    move(kOffTheItem);
    EXPECT_EQ(item->colour(), kWhite);
    // Left and entered again with no frame between, then released a frame later: the handler must
    // still see 0.8 and white.
    move(kItemCentre);
    runFrames(1);
    up(kItemCentre);
    EXPECT_EQ(handler_.calls, 1);
    EXPECT_EQ(handler_.scale, Vec2(0.8f, 0.8f));
    EXPECT_EQ(handler_.colour, kWhite);
}

// A second touch made just after a full press and release starts from 0.8 again.
TEST_F(MenuItemTest, QuickSecondTapStartsFromTheRestingScale) {
    MenuItemSpriteFrame* item = showButton();
    down(kItemCentre);
    runFrames(6);
    up(kItemCentre);
    // No frame runs between the release and this press, so the item must already be back at 0.8
    // when the press begins.
    down(kItemCentre);
    runFrames(6);
    expectScale(item, 0.96f);
    up(kItemCentre);
    EXPECT_EQ(handler_.calls, 2);
    EXPECT_EQ(handler_.scale, Vec2(0.8f, 0.8f));
}

TEST_F(MenuItemTest, DefaultRatioOnlyTints) {
    MenuItemSpriteFrame* item =
        MenuItemSpriteFrame::create(kButton, kButton, &handler_, &Handler::buttonTouched);
    item->setSelectedColor(kPressedGrey);
    show(item);
    down(kItemCentre);
    // The feedback action is started even when the ratio changes nothing, so its presence alone
    // doesn't mean the item is growing.
    EXPECT_NE(item->actionByTag(MenuItemSpriteFrame::kFeedbackActionTag), nullptr);
    runFrames(6);
    expectScale(item, 0.8f);
    EXPECT_EQ(item->colour(), kPressedGrey);
}

// A name missing from the cache gives no image, and is logged as a sprite's would be; an empty
// name asks for no image and says nothing.
TEST_F(MenuItemTest, ImagesComeFromTheNamedFramesOnly) {
    struct Case {
        std::string normal, selected, disabled;
        bool hasNormal, hasSelected, hasDisabled;
        std::vector<std::string> logged;
    };
    const std::string missing = "sprite frame not found: no_such_frame.png";
    const Case cases[] = {
        {kButton, kButtonPressed, kButtonOff, true, true, true, {}},
        {kButton, "", "", true, false, false, {}},
        {kButton, "no_such_frame.png", "no_such_frame.png", true, false, false, {missing, missing}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> logged;
        // The sink holds a reference to this pass's list, so it is taken out before the list goes
        // away. A missing name is logged once for each image it was asked for, hence two lines in
        // the third case.
        spoke::setLogSink(
            [&](const std::string&, spoke::LogPriority, const std::string& text) { logged.push_back(text); });
        MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(c.normal, c.selected, c.disabled);
        spoke::setLogSink(nullptr);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->normalImage() != nullptr, c.hasNormal) << c.selected;
        EXPECT_EQ(item->pressedImage() != nullptr, c.hasSelected) << c.selected;
        EXPECT_EQ(item->disabledImage() != nullptr, c.hasDisabled) << c.selected;
        EXPECT_EQ(logged, c.logged) << c.selected;
    }
    EXPECT_EQ(MenuItemSpriteFrame::create(kButton, kButton, MenuItem::Callback())->contentSize(),
              spoke::Size(60, 40));
}

TEST_F(MenuItemTest, ItemWithoutASelectedImageStillTints) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(kButton, "", "");
    item->setSelectedColor(kPressedGrey);
    show(item);
    down(kItemCentre);
    // With no pressed image to swap in, the normal one has to stay visible and carry the tint.
    EXPECT_TRUE(item->normalImage()->isVisible());
    EXPECT_EQ(item->normalImage()->displayedColour(), kPressedGrey);
}

TEST_F(MenuItemTest, DisabledItemNeitherScalesTintsNorCallsBack) {
    MenuItemSpriteFrame* item = showButton();
    item->setEnabled(false);
    down(kItemCentre);
    runFrames(3);
    up(kItemCentre);
    // After a plain tap, this tries the other way in: pressing outside and sliding onto the item.
    down(kOffTheItem);
    move(kItemCentre);
    up(kItemCentre);
    // The item itself refuses too, should anything press it while disabled.
    item->pressBegan();
    item->pressLeft();
    item->activate();
    runFrames(6);
    expectScale(item, 0.8f);
    EXPECT_EQ(item->colour(), kWhite);
    EXPECT_EQ(item->actionByTag(MenuItemSpriteFrame::kFeedbackActionTag), nullptr);
    EXPECT_EQ(handler_.calls, 0);
}

} // namespace
