#include "Screens/TitleLayer.h"

#include "screens_fixture.h"
#include "title_screen.h"

#include "Game/GameScene.h"
#include "Utils/CommonFunction.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "render/TextureCache.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <tuple>
#include <vector>

namespace {

using screens::item;
using screens::PhoneTest;
using screens::showTitle;
using spoke::Node;

// These have to match the tags the title gives its menus, items and labels. For a direct child of
// the title the tag is its z order too, so changing one moves the child in front of or behind
// others.
constexpr int kMainMenuTag = 7;
constexpr int kMoreMenuTag = 8;
constexpr int kIconMenuTag = 11;
constexpr int kStartTag = 14;
constexpr int kRankingTag = 15;
constexpr int kMoreAppsTag = 17;
constexpr int kMakerPageTag = 18;
constexpr int kSoundToggleTag = 19;
constexpr int kShareTag = 20;
constexpr int kHelpTag = 22;
constexpr int kHelpBookTag = 28;
constexpr int kNewBadgeTag = 23;
constexpr int kBestLabelTag = 26;
// Ten days in seconds: 10 * 24 * 3600 = 864000.
constexpr int kTenDays = 864000;

int now() {
    return static_cast<int>(std::time(nullptr));
}

// Null when the item is absent or is not a toggle, so callers can assert on it. Index 0 is the
// speaker on and index 1 the speaker off.
spoke::ToggleMenuItem* soundToggle(Node* title) {
    return dynamic_cast<spoke::ToggleMenuItem*>(item(title, kIconMenuTag, kSoundToggleTag));
}

using TitleTest = PhoneTest;

TEST_P(TitleTest, AFreshInstallShowsNoBestTheBadgeAndTheSpeakerOnWithTheTitleMusic) {
    TitleLayer* title = showTitle();
    EXPECT_EQ(host_.callsOf("onSceneEnter"), std::vector<std::string>{"onSceneEnter(1)"});
    EXPECT_EQ(textOf(title->childByTag(kBestLabelTag)), "");
    EXPECT_TRUE(title->childByTag(kNewBadgeTag)) << "never opened is before the release date";
    ASSERT_TRUE(soundToggle(title));
    EXPECT_EQ(soundToggle(title)->selectedIndex(), 0);
    EXPECT_EQ(audio("playMusic", "BGM_Title.mp3"), 1);
    // The longer pattern also pins the loop flag, which the count by op and file above doesn't
    // show.
    EXPECT_EQ(count("audio", "\"op\":\"playMusic\",\"file\":\"BGM_Title.mp3\",\"loop\":true"), 1);
    EXPECT_TRUE(spoke::AudioEngine::shared().isMusicPlaying());

    for (int menuTag : {kMainMenuTag, kMoreMenuTag, kIconMenuTag}) {
        // Stops the test here if a menu is absent, since the loop below goes through its pointer.
        ASSERT_TRUE(title->childByTag(menuTag)) << "menu " << menuTag;
        for (Node* button : title->childByTag(menuTag)->children())
            EXPECT_TRUE(insideWindow(button)) << "button " << button->tag();
    }
}

// The gap between neighbouring buttons of a menu, and the middle of the row, in the menu's space.
struct Row {
    std::vector<float> gaps;
    float middle;
};
Row rowOf(const Node* menu) {
    Row row{{}, 0};
    const std::vector<Node*>& items = menu->children();
    // Starts at the second item, as each gap lies between an item and the one before it: three
    // items give two gaps.
    for (std::size_t i = 1; i < items.size(); ++i)
        row.gaps.push_back(items[i]->boundingBox().minX() - items[i - 1]->boundingBox().maxX());
    // front() and back() need at least one item, so callers check the menu's size first. A row
    // centred on the menu's own position gives 0.
    row.middle = (items.front()->boundingBox().minX() + items.back()->boundingBox().maxX()) / 2;
    return row;
}

TEST_P(TitleTest, EveryChildSitsWhereTheLayoutPutsIt) {
    TitleLayer* title = showTitle();
    const spoke::Size window = spoke::SceneRunner::shared().windowSize();
    const float w = window.width, h = window.height;
    for (int tag : {1, 2, 6, kMainMenuTag, kMoreMenuTag, kIconMenuTag, kNewBadgeTag, kBestLabelTag}) {
        ASSERT_TRUE(title->childByTag(tag)) << "tag " << tag;
        EXPECT_EQ(title->childByTag(tag)->zOrder(), tag);
    }
    for (int tag : {1, 2})
        EXPECT_TRUE(screens::samePoint(title->childByTag(tag)->position(), spoke::Vec2(w / 2, h / 2)));

    const Node* logo = title->childByTag(6);
    // Anchored at the middle of its left edge, so the x of 10 is the margin to the left of the
    // logo whatever its width.
    EXPECT_EQ(logo->anchorPoint(), spoke::Vec2(0, 0.5f));
    EXPECT_TRUE(screens::samePoint(logo->position(), spoke::Vec2(10, 0.675f * h)));
    EXPECT_EQ(logo->runningActionCount(), 1) << "the breathing logo";

    const Node* mainMenu = title->childByTag(kMainMenuTag);
    const Node* moreMenu = title->childByTag(kMoreMenuTag);
    const Node* iconMenu = title->childByTag(kIconMenuTag);
    EXPECT_TRUE(screens::samePoint(mainMenu->position(), spoke::Vec2(w / 2, 0.3f * h)));
    EXPECT_TRUE(screens::samePoint(moreMenu->position(), spoke::Vec2(w / 2, 0.17f * h)));
    // Each row lists a menu, its item tags from left to right and the gap between items: 20 in the
    // two button menus and 10 in the icon row.
    for (const auto& [menu, tags, gap] :
         {std::tuple{mainMenu, std::vector<int>{kStartTag, kRankingTag}, 20.0f},
          std::tuple{moreMenu, std::vector<int>{kMoreAppsTag, kMakerPageTag}, 20.0f},
          std::tuple{iconMenu, std::vector<int>{kSoundToggleTag, kShareTag, kHelpTag}, 10.0f}}) {
        // Must come before rowOf(), which reads the first and last item, and before the loop that
        // indexes the children by the expected tags.
        ASSERT_EQ(menu->children().size(), tags.size()) << "menu " << menu->tag();
        for (std::size_t i = 0; i < tags.size(); ++i)
            EXPECT_EQ(menu->children()[i]->tag(), tags[i]) << "menu " << menu->tag();
        const Row row = rowOf(menu);
        for (float between : row.gaps)
            EXPECT_NEAR(between, gap, 1e-3) << "menu " << menu->tag();
        EXPECT_NEAR(row.middle, 0, 1e-3) << "menu " << menu->tag();
    }

    const spoke::Size toggle = item(title, kIconMenuTag, kSoundToggleTag)->contentSize();
    const float shareWidth = item(title, kIconMenuTag, kShareTag)->contentSize().width;
    // The row starts 10 from the left and holds three icons of the share button's width with gaps
    // of 10. For a width of 40 the row is 3 * 50 - 10 = 140 wide and its middle lies at 10 + 70 =
    // 80. Vertically, the toggle's top edge is 60 below the top of the window.
    const spoke::Vec2 iconRow(10 + (3 * (shareWidth + 10) - 10) / 2, h - toggle.height / 2 - 60);
    EXPECT_TRUE(screens::samePoint(iconMenu->position(), iconRow));

    auto* best = dynamic_cast<const spoke::Label*>(title->childByTag(kBestLabelTag));
    ASSERT_TRUE(best);
    // Anchored at the middle of its right edge, so a longer score grows to the left and keeps its
    // margin of 10 to the window's edge.
    EXPECT_EQ(best->anchorPoint(), spoke::Vec2(1, 0.5f));
    EXPECT_TRUE(screens::samePoint(best->position(), spoke::Vec2(w - 10, iconRow.y + 10)));
    EXPECT_EQ(best->fontConfig().file, "fonts/Brimly_Basic.ttf");
    EXPECT_EQ(best->fontConfig().size, 17);
    EXPECT_EQ(best->colour(), spoke::kWhite);

    const Node* badge = title->childByTag(kNewBadgeTag);
    // The button's box is in the menu's space, so the menu's position is added to get the title's
    // space. With a right edge at 100 and a badge 40 wide, the badge's centre is at 90, giving a
    // span from 70 to 110.
    const spoke::Rect button = item(title, kMoreMenuTag, kMakerPageTag)->boundingBox();
    EXPECT_TRUE(screens::samePoint(
        badge->position(),
        moreMenu->position() +
            spoke::Vec2(button.maxX() - 0.25f * badge->contentSize().width, button.maxY())))
        << "centred on the button's top-right corner, a quarter of its width in";
}

TEST_P(TitleTest, AStoredBestReadsInMetresAndIsWhatTheShareButtonPasses) {
    PrivateUserDefault::setNormalBestScore(1, 512.0f);
    TitleLayer* title = showTitle();
    EXPECT_EQ(textOf(title->childByTag(kBestLabelTag)), "5.12 m");
    // Right-aligned to its spot whatever its length.
    EXPECT_EQ(title->childByTag(kBestLabelTag)->anchorPoint(), spoke::Vec2(1, 0.5f));

    forget();
    tap(item(title, kIconMenuTag, kShareTag));
    EXPECT_EQ(host_.calls(), (std::vector<std::string>{"reportFlurryWithEvent(\"T_TWITTER\")",
                                                       "launchTwitter(1, 512, \"m\")"}));
    EXPECT_EQ(audio("playEffect", "SE_Enter.mp3"), 1);
}

TEST_P(TitleTest, ABestPastTheLongRangeSharesTheLargestLong) {
    // Converting a float this large straight to an integer type is undefined in C++, so the value
    // has to be limited first. The expected figure is 2^63 - 1, the largest 64-bit long.
    PrivateUserDefault::setNormalBestScore(1, 1e30f);
    TitleLayer* title = showTitle();
    tap(item(title, kIconMenuTag, kShareTag));
    EXPECT_EQ(host_.callsOf("launchTwitter"),
              std::vector<std::string>{"launchTwitter(1, 9223372036854775807, \"m\")"});
}

TEST_P(TitleTest, OpeningTheMakersPageTakesTheBadgeAwayAndStoresTheTime) {
    TitleLayer* title = showTitle();
    ASSERT_TRUE(title->childByTag(kNewBadgeTag));
    forget();
    // The stored time is taken somewhere between this moment and the check, so it is held between
    // two bounds instead of being compared with one value.
    const int before = now();
    tap(item(title, kMoreMenuTag, kMakerPageTag));
    EXPECT_FALSE(title->childByTag(kNewBadgeTag));
    EXPECT_GE(PrivateUserDefault::getLastViewDateMoreApps(), before);
    EXPECT_LE(PrivateUserDefault::getLastViewDateMoreApps(), now());
    EXPECT_EQ(host_.calls(), (std::vector<std::string>{"launchWebView(\"brimly_appinfo\")",
                                                       "reportFlurryWithEvent(\"T_BRIMLY_APPS\")"}));
    EXPECT_EQ(audio("playEffect", "SE_Enter.mp3"), 1);

    // A newly built title decides about the badge from the stored time alone, which shows that the
    // tap did more than remove the child.
    show(TitleLayer::scene());
    EXPECT_FALSE(running()->childByTag(kNewBadgeTag)) << "the next title, a moment later";
}

struct LastView {
    const char* name;
    int secondsAgo; // before now; a negative figure means seconds before the release date
    bool badge;
};

// Turns a row into an absolute time: 60 gives a minute before now, and -1 gives the last second
// before the release date.
int lastView(const LastView& view) {
    return view.secondsAgo >= 0 ? now() - view.secondsAgo
                                : CommonFunction::getEntryReleaseDate() + view.secondsAgo;
}

TEST_P(TitleTest, TheBadgeStaysAwayForTenDaysAfterThePageWasOpened) {
    // The badge is back once exactly ten days have passed. The row just inside that limit keeps 60
    // seconds in hand so that the test's own running time can't carry it over; the row at the
    // limit can only get older, which doesn't change its result.
    for (const LastView& view :
         {LastView{"a minute ago", 60, false}, LastView{"nearly ten days ago", kTenDays - 60, false},
          LastView{"ten days ago", kTenDays, true}, LastView{"a month ago", 3 * kTenDays, true},
          LastView{"before the release", -1, true}}) {
        PrivateUserDefault::setLastViewDateMoreApps(lastView(view));
        TitleLayer* title = showTitle();
        EXPECT_EQ(title->childByTag(kNewBadgeTag) != nullptr, view.badge) << view.name;
    }
}

TEST_P(TitleTest, TheSoundToggleSwitchesBothFlagsAndTheMusicWithoutAnEffect) {
    TitleLayer* title = showTitle();
    SoundManager* sound = SoundManager::getInstance();
    forget();

    tap(soundToggle(title));
    EXPECT_EQ(soundToggle(title)->selectedIndex(), 1);
    EXPECT_FALSE(sound->isSoundEnable());
    EXPECT_FALSE(sound->isBackgroundMusicEnable());
    // The music is stopped, not just paused, which is why switching on again has to start it from
    // a new playMusic request.
    EXPECT_EQ(audio("stopMusic"), 1);
    EXPECT_FALSE(spoke::AudioEngine::shared().isMusicPlaying());
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"reportFlurryWithEvent(\"T_SOUND_OFF\")"});
    EXPECT_EQ(audio("playEffect"), 0);

    // The pointer in sound is dead from here on and must not be used until it is fetched again
    // below. The new manager has only the store to read its switches from.
    SoundManager::destroyInstance();
    EXPECT_FALSE(SoundManager::getInstance()->isSoundEnable()) << "kept for the next launch";
    EXPECT_FALSE(SoundManager::getInstance()->isBackgroundMusicEnable());
    sound = SoundManager::getInstance();
    forget();

    // The same title is still up while the manager behind it has been replaced, so this press has
    // to reach the new one.
    tap(soundToggle(title));
    EXPECT_EQ(soundToggle(title)->selectedIndex(), 0);
    EXPECT_TRUE(sound->isSoundEnable());
    EXPECT_TRUE(sound->isBackgroundMusicEnable());
    EXPECT_EQ(count("audio", "\"op\":\"playMusic\",\"file\":\"BGM_Title.mp3\",\"loop\":true"), 1);
    EXPECT_TRUE(spoke::AudioEngine::shared().isMusicPlaying());
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"reportFlurryWithEvent(\"T_SOUND_ON\")"});
    EXPECT_EQ(audio("playEffect"), 0);
}

TEST_P(TitleTest, SoundOnWithMusicOffStartsAtSpeakerOffAndOnePressTurnsBothOn) {
    SoundManager::getInstance()->setBackgroundMusicEnable(false);
    // The title should meet the mixed state as a fresh launch would, with a manager that reads its
    // switches from the store.
    SoundManager::destroyInstance();
    TitleLayer* title = showTitle();
    SoundManager* sound = SoundManager::getInstance();
    ASSERT_TRUE(sound->isSoundEnable());
    // The speaker shows on only when both switches are on; one of them off is enough for the off
    // picture.
    EXPECT_EQ(soundToggle(title)->selectedIndex(), 1);
    EXPECT_FALSE(spoke::AudioEngine::shared().isMusicPlaying()) << "music is switched off";

    // The press sets both switches to on. Flipping each by itself would turn the effects off here
    // and leave the two apart again.
    tap(soundToggle(title));
    EXPECT_EQ(soundToggle(title)->selectedIndex(), 0);
    EXPECT_TRUE(sound->isSoundEnable());
    EXPECT_TRUE(sound->isBackgroundMusicEnable());
    EXPECT_TRUE(spoke::AudioEngine::shared().isMusicPlaying());
}

struct StayingButton {
    const char* name;
    int menuTag;
    int tag;
    std::vector<std::string> calls;
    std::vector<std::string> debugLines;
};

TEST_P(TitleTest, RankingMoreAppsAndHelpCallTheHostInOrderAndTheTitleStays) {
    for (const StayingButton& button :
         {StayingButton{"ranking",
                        kMainMenuTag,
                        kRankingTag,
                        {"rankingShowLeaderBoard(1)", "reportFlurryWithEvent(\"T_WORLD_RANKING\")",
                         "showOptionalAdRank()"},
                        {}},
          StayingButton{"more apps",
                        kMoreMenuTag,
                        kMoreAppsTag,
                        {"showWallAd()", "reportFlurryWithEvent(\"T_RECOMMEND_BUTTON\")"},
                        {"moreAppsTouched"}},
          StayingButton{"help",
                        kIconMenuTag,
                        kHelpTag,
                        {"reportFlurryWithEvent(\"T_HELP\")", "onSceneEnter(3)"},
                        {"loaded"}}}) {
        TitleLayer* title = showTitle();
        forget();
        std::vector<std::string> debugLines;
        spoke::setLogSink(
            [&debugLines](const std::string&, spoke::LogPriority priority, const std::string& text) {
                if (priority == spoke::LogPriority::Debug) debugLines.push_back(text);
            });
        tap(item(title, button.menuTag, button.tag));
        spoke::setLogSink(nullptr);
        EXPECT_EQ(host_.calls(), button.calls) << button.name;
        EXPECT_EQ(debugLines, button.debugLines) << button.name;
        EXPECT_EQ(audio("playEffect", "SE_Enter.mp3"), 1) << button.name;
        runFrames(2);
        EXPECT_EQ(running(), title) << button.name;
    }
    ASSERT_TRUE(running()->childByTag(kHelpBookTag)) << "the help book over the title";
    EXPECT_EQ(running()->childByTag(kHelpBookTag)->zOrder(), kHelpBookTag);
}

TEST_P(TitleTest, TheBackKeyAsksForTheExitAdvertAndTheTitleStays) {
    TitleLayer* title = showTitle();
    forget();
    // Another key comes first, to show that the listener answers to Back alone of the two and not
    // to any key press.
    pressAndRelease(spoke::Key::Menu);
    EXPECT_TRUE(host_.calls().empty());
    pressAndRelease(spoke::Key::Back);
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"showExitAd()"});
    runFrames(60);
    EXPECT_EQ(running(), title);
}

TEST_P(TitleTest, StartFadesToANormalRun) {
    TitleLayer* title = showTitle();
    forget();
    tap(item(title, kMainMenuTag, kStartTag));
    EXPECT_EQ(audio("stopMusic"), 1);
    EXPECT_EQ(audio("playEffect", "SE_Enter.mp3"), 1);
    EXPECT_EQ(host_.callsOf("reportFlurryWithEvent"),
              std::vector<std::string>{"reportFlurryWithEvent(\"T_GAME_START\")"});
    // The running scene is already the game while the fade is still going on, so its mode can be
    // checked before the frames below are run.
    auto* run = dynamic_cast<GameScene*>(running());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->getGameMode(), GameMode::Normal);
    // Stops two frames short of the full fade and then runs those two, so a fade that is clearly
    // shorter or longer fails one of the two checks.
    runFrames(screens::kLongFadeFrames - 2);
    EXPECT_TRUE(spoke::SceneRunner::shared().isInTransition()) << "a 0.8 s fade";
    runFrames(2);
    EXPECT_FALSE(spoke::SceneRunner::shared().isInTransition());
}

TEST_P(TitleTest, LeavingTakesTheTitlesListenersAndSheetAway) {
    // Counted before the title exists, so the count after it has left must come back to this
    // number.
    const std::size_t listenersBefore = spoke::EventDispatcher::shared().listenerCount();
    // The reference keeps the title alive after the scene change. That separates what is cleaned
    // up on leaving from what goes only once the layer is freed.
    spoke::Ref<TitleLayer> title = showTitle();
    spoke::SpriteFrameCache& frames = spoke::SpriteFrameCache::shared();
    // Shows that the frame and the texture are loaded now; without this, their absence at the end
    // would prove nothing.
    ASSERT_TRUE(frames.frame("title_btn_start.png"));
    ASSERT_TRUE(spoke::TextureCache::shared().contains("title_gameimage.png"));

    show(spoke::Scene::create());
    runFrames(1);
    EXPECT_EQ(spoke::EventDispatcher::shared().listenerCount(), listenersBefore)
        << "the key listener and the menus' listeners go as the title leaves, before it is freed";
    pressAndRelease(spoke::Key::Back);
    EXPECT_TRUE(host_.callsOf("showExitAd").empty());

    // Gives up the test's own hold on the title. The checks on the sheet, its frames and its
    // texture come after this, since they concern a title that has been freed.
    title = nullptr;
    runFrames(1);
    EXPECT_FALSE(frames.hasSheet("title_gameimage.plist"));
    for (const char* frame :
         {"title_back_1.png", "title_btn_start.png", "title_new.png", "title_icon_share.png"})
        EXPECT_FALSE(frames.frame(frame)) << frame;
    EXPECT_FALSE(spoke::TextureCache::shared().contains("title_gameimage.png"));
}

using TitleLandscapeTest = screens::LandscapeTest;

// The game is played upright; on its side the title keeps every child and button in reach, the
// maker's page button in the main menu where the new badge looks for it.
TEST_F(TitleLandscapeTest, EveryButtonIsInTheWindowAndTheLookupsFindTheirChildren) {
    PrivateUserDefault::setNormalBestScore(1, 512.0f);
    TitleLayer* title = showTitle();
    EXPECT_EQ(textOf(title->childByTag(kBestLabelTag)), "5.12 m");
    EXPECT_TRUE(title->childByTag(kNewBadgeTag));
    for (int menuTag : {kMainMenuTag, kMoreMenuTag, kIconMenuTag}) {
        ASSERT_TRUE(title->childByTag(menuTag)) << "menu " << menuTag;
        for (Node* button : title->childByTag(menuTag)->children())
            EXPECT_TRUE(insideWindow(button)) << "button " << button->tag();
    }
    tap(soundToggle(title));
    EXPECT_FALSE(SoundManager::getInstance()->isSoundEnable());
    tap(item(title, kMainMenuTag, kMakerPageTag));
    EXPECT_FALSE(title->childByTag(kNewBadgeTag));
    // Has to be the last tap, as it leaves the title that the steps above work on.
    tap(item(title, kMainMenuTag, kStartTag));
    EXPECT_TRUE(dynamic_cast<GameScene*>(running()));
}

// The phone's name becomes the end of each test's name, and GoogleTest accepts only letters,
// digits and underscores there, with no name used twice.
INSTANTIATE_TEST_SUITE_P(Phones, TitleTest, ::testing::ValuesIn(screens::kPhones),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
