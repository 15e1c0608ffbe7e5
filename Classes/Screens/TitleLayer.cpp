/*
 * Builds the title scene and answers its buttons. The constructor loads the sprite sheet, init
 * measures the window and lays out the children, and the enter callbacks then fill in what depends
 * on stored data: the best distance, the music and the new badge. Children are mostly found again
 * by tag rather than through members, so tags and the menu a button sits in must stay in step with
 * the lookups. The sound switches, best score and last view date live in SoundManager and
 * PrivateUserDefault and so outlast the scene.
 */
#include "Screens/TitleLayer.h"

#include "Platform/NativeInterface.h"
#include "Platform/RoundedScore.h"
#include "Screens/GameSceneCode.h"
#include "Screens/HelpLayer.h"
#include "Screens/ScreenFlow.h"
#include "Screens/ScreenStart.h"
#include "Utils/CommonFunction.h"
#include "Utils/DistanceText.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"

#include "Utils/ScreenLook.h"
#include "action/Action.h"
#include "base/Log.h"
#include "base/Platform.h"
#include "render/TextureCache.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

#include <cstdio>
#include <ctime>

using namespace spoke;

namespace {

const char* const kSheet = "title_gameimage.plist";
const char* const kSheetTexture = "title_gameimage.png";
const char* const kEnterSound = "SE_Enter.mp3";
const char* const kTitleMusic = "BGM_Title.mp3";
constexpr int kNewBadgeDays = 10;
// Ten days in seconds, 864,000, the unit in which setNewBadge compares dates.
constexpr int kNewBadgeSeconds = kNewBadgeDays * 24 * 60 * 60;
constexpr float kStartFadeSeconds = 0.8f;

// Where the pieces of the title go; the portrait layout is the game's own, the landscape one
// keeps the same children and tags (the maker's page button in the main menu) so every lookup
// still finds them.
struct TitleGeometry {
    Vec2 logoPosition;
    float logoScale;
    float mainMenuY;
    float moreMenuY;
    float iconRowTopMargin;
};

// Heights are fractions of the window, so the rows keep their proportions. The logo's x is its
// left edge: in landscape it starts 150 * 0.8 = 120 points left of the middle, so a window 480
// wide puts it at 120.
TitleGeometry geometryFor(bool portrait, float w, float h) {
    if (portrait) return {{10, 0.675f * h}, 1.0f, 0.3f * h, 0.17f * h, 60};
    constexpr float landscapeLogoScale = 0.8f;
    return {{w / 2 - 150 * landscapeLogoScale, 0.66f * h}, landscapeLogoScale, 0.36f * h, 0.17f * h, 10};
}

// Passes the same frame for both states and marks a press by colour alone. Null when the item
// cannot be made, which the icon row allows for by skipping null items.
MenuItemSpriteFrame* greyButton(const char* frame, MenuItem::Callback callback, int tag) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(frame, frame, callback);
    if (!item) return nullptr;
    item->setSelectedColor(kPressedGrey);
    item->setTag(tag);
    return item;
}

// The clock as an int, the form in which the last view date is stored and compared.
int nowSeconds() {
    return static_cast<int>(std::time(nullptr));
}

} // namespace

Scene* TitleLayer::scene() {
    return create();
}

TitleLayer* TitleLayer::create() {
    return makePooled(new TitleLayer(), &TitleLayer::init);
}

TitleLayer::TitleLayer() {
    // Done here rather than in init because the layout asks for frames by name, and makePooled is
    // given an object already constructed.
    SpriteFrameCache::shared().addSheet(kSheet);
}

TitleLayer::~TitleLayer() {
    SpriteFrameCache::shared().removeSheet(kSheet);
    // The texture is dropped by its own name, apart from the sheet, once the title is destroyed.
    TextureCache::shared().remove(kSheetTexture);
}

bool TitleLayer::init() {
    if (!Scene::init()) return false;
    bestLabelPosition_ = Vec2(0, 0);
    // Must come before either layout: both read the size, centre and orientation from screen_.
    screen_ = measureScreen();
    if (screen_.isPortrait) {
        initPortraitLayout();
    } else {
        initLandscapeLayout();
    }
    listenToScreenKeys(
        *this, [this](Key key) { onKeyPressed(key); }, [this](Key key) { onKeyReleased(key); });
    return true;
}

// Lays out both orientations, since initLandscapeLayout calls it too; geometryFor and the
// isPortrait tests make the difference. Tags double as z-orders for the scene's direct children,
// so changing a tag also changes what is drawn on top.
void TitleLayer::initPortraitLayout() {
    Vec2 bgScale = GameViewHelper::getBGScaleRate();
    TitleGeometry geometry = geometryFor(screen_.isPortrait, screen_.windowWidth, screen_.windowHeight);

    Sprite* back1 = Sprite::createWithFrameName("title_back_1.png");
    // The backdrops are drawn for portrait; a landscape window has them scaled up to cover it.
    if (!screen_.isPortrait) bgScale = Vec2(1, 1) * GameViewHelper::coverScale(back1->contentSize());
    back1->setScale(bgScale.x, bgScale.y);
    back1->setPosition(screen_.centre);
    addChild(back1, kTagBack1, kTagBack1);

    Sprite* back2 = Sprite::createWithFrameName("title_back_2.png");
    // Only the width is stretched; the height of this second backdrop stays as drawn.
    back2->setScaleX(bgScale.x);
    back2->setPosition(screen_.centre);
    addChild(back2, kTagBack2, kTagBack2);

    Sprite* logo = Sprite::createWithFrameName("title_title.png");
    // With the anchor at the middle of the left side, the logo's left edge stays put while the
    // breathing action scales it.
    logo->setAnchorPoint(Vec2(0, 0.5f));
    logo->setPosition(geometry.logoPosition);
    // Set before the action is built, because the squash is worked out from the current scale: in
    // landscape 0.8 goes to 0.76 wide and 0.72 high, then back to 0.8. Building the action first
    // would leave the two steps with different base sizes.
    logo->setScale(geometry.logoScale);
    addChild(logo, kTagLogo, kTagLogo);
    // The logo breathes: squashed a little, then back to its own size, for ever.
    logo->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.8, 0.95f * logo->scaleX(), 0.9f * logo->scaleY()),
                          ScaleTo::create(0.8, geometry.logoScale)})));

    MenuItemSpriteFrame* start = greyButton(
        "title_btn_start.png", [this](MenuItem* s) { startTouched(s); }, kTagStart);
    // Kept so that mainButtonBox can report where the start button is.
    startButton_ = start;
    MenuItemSpriteFrame* moreApps = greyButton(
        "title_btn_moreapps.png", [this](MenuItem* s) { moreAppsTouched(s); }, kTagMoreApps);
    MenuItemSpriteFrame* ranking = greyButton(
        "title_btn_worldranking.png", [this](MenuItem* s) { rankingTouched(s); }, kTagRanking);
    MenuItemSpriteFrame* brimly = greyButton(
        "title_btn_brimly.png", [this](MenuItem* s) { brimlyMoreAppsTouched(s); }, kTagBrimly);

    // On its side the maker's page button joins the main row, which is where the new badge
    // looks for it in that orientation.
    Menu* mainMenu =
        screen_.isPortrait ? Menu::create({start, ranking}) : Menu::create({start, ranking, brimly});
    mainMenu->layoutHorizontally(20);
    mainMenu->setPosition(screen_.windowWidth / 2, geometry.mainMenuY);
    addChild(mainMenu, kTagMainMenu, kTagMainMenu);

    // The maker's page button goes into exactly one of the two menus. setNewBadge picks the menu
    // by the same orientation test, so the two must change together.
    Menu* moreMenu = screen_.isPortrait ? Menu::create({moreApps, brimly}) : Menu::create({moreApps});
    moreMenu->layoutHorizontally(20);
    moreMenu->setPosition(screen_.windowWidth / 2, geometry.moreMenuY);
    addChild(moreMenu, kTagMoreMenu, kTagMoreMenu);

    MenuItemSpriteFrame* speakerOn = MenuItemSpriteFrame::create("title_icon_speaker_on.png", "", "");
    MenuItemSpriteFrame* speakerOff = MenuItemSpriteFrame::create("title_icon_speaker_off.png", "", "");
    // The order of the items fixes the meaning of the index: 0 is sound on, 1 is sound off.
    // soundTouched relies on it.
    ToggleMenuItem* soundToggle =
        ToggleMenuItem::create([this](MenuItem* s) { soundTouched(s); }, {speakerOn, speakerOff});
    soundToggle->setTag(kTagSoundToggle);
    SoundManager* sound = SoundManager::getInstance();
    // The icon shows on only when both effects and music are enabled. With just one of them
    // enabled it shows off, and switching it to on enables both.
    bool soundOn = sound->isSoundEnable() && sound->isBackgroundMusicEnable();
    soundToggle->setSelectedIndex(soundOn ? 0 : 1);

    MenuItemSpriteFrame* help = greyButton(
        "title_icon_help.png", [this](MenuItem* s) { helpTouched(s); }, kTagHelp);
    MenuItemSpriteFrame* share = greyButton(
        "title_icon_share.png", [this](MenuItem* s) { twitterTouched(s); }, kTagShare);

    std::vector<MenuItem*> icons;
    // The casts give the braced list a single element type. A button that could not be made is
    // left out, and the row is then measured for the icons that remain.
    for (MenuItem* item :
         {static_cast<MenuItem*>(soundToggle), static_cast<MenuItem*>(share), static_cast<MenuItem*>(help)}) {
        if (item) icons.push_back(item);
    }
    Menu* iconMenu = Menu::create(icons);
    iconMenu->layoutHorizontally(10);
    const float n = static_cast<float>(icons.size());
    const Size toggleSize = soundToggle->contentSize();
    const float shareWidth = share ? share->contentSize().width : toggleSize.width;
    // The row is placed by its centre, so half its width is added to a left margin of 10. Three
    // icons 40 wide with gaps of 10 take 3 * 50 - 10 = 140, which puts the centre at 80 and the
    // row from 10 to 150. The share icon's width stands for every icon. Vertically, the toggle's
    // top edge ends up iconRowTopMargin below the window's top.
    const Vec2 iconRow(10 + (n * (shareWidth + 10) - 10) / 2,
                       screen_.windowHeight - toggleSize.height / 2 - geometry.iconRowTopMargin);
    iconMenu->setPosition(iconRow);
    addChild(iconMenu, kTagIconMenu, kTagIconMenu);

    bestLabelPosition_ = Vec2(screen_.windowWidth - 10, iconRow.y + 10);
    char bestText[32];
    // A placeholder; onEnterStage replaces it with the stored best distance.
    std::snprintf(bestText, sizeof bestText, "best 0%s", "m");
    Label* best = Label::create(bestText, kGameFont, 17, Size(), HAlign::Left, VAlign::Top);
    best->setColour(kWhite);
    // Anchored at its right side, so a longer distance grows to the left and keeps its 10 points
    // from the window's edge.
    best->setAnchorPoint(Vec2(1, 0.5f));
    best->setPosition(bestLabelPosition_);
    addChild(best, kTagBestLabel, kTagBestLabel);
}

void TitleLayer::initLandscapeLayout() {
    // The game is played in portrait; a landscape window gets the same screen rearranged so
    // that it fits and every button still works.
    initPortraitLayout();
}

void TitleLayer::onEnterStage() {
    Scene::onEnterStage();
    onSceneEnter(static_cast<int>(GameSceneCode::Title));
    float best = PrivateUserDefault::getNormalBestScore(1);
    // Read again at each entry, so a record set since the last one shows. Without a best above 0
    // the label is emptied rather than showing a zero.
    if (Label* label = getBestLabel()) label->setText(best > 0 ? distanceText(best) : std::string());
    allUpperIconMenuVisible(getIsNeedToDisplay());
    SoundManager::getInstance()->playBackgroundMusic(kTitleMusic, true);
}

void TitleLayer::onEntryTransitionFinished() {
    Scene::onEntryTransitionFinished();
    // The badge waits until the fade in is over, unlike the rest of the screen, which init has
    // already built.
    setNewBadge();
    allUpperIconMenuVisible(getIsNeedToDisplay());
}

void TitleLayer::onLeaveStage() {
    // Drops the key handlers registered in init, whose callbacks hold a bare pointer to this
    // scene.
    EventDispatcher::shared().removeListenersFor(this);
    Scene::onLeaveStage();
}

// Presses do nothing; the back key acts on release.
void TitleLayer::onKeyPressed(Key) {}

void TitleLayer::onKeyReleased(Key key) {
    if (key != Key::Back) return;
    // With the help book open the back key closes the book, as a touch on its backdrop does.
    if (auto* book = dynamic_cast<HelpLayer*>(childByTag(kTagHelpBook))) {
        // closeHelp ignores its sender, so null will do. The book remains a child until its first
        // fade ends, so another back key during the fade comes here again instead of asking for
        // the exit advert.
        book->closeHelp(nullptr);
        return;
    }
    showExitAd();
}

Label* TitleLayer::getBestLabel() {
    // Null both when no child has the tag and when that child is not a label, so callers test the
    // result.
    return dynamic_cast<Label*>(childByTag(kTagBestLabel));
}

// Only ever reveals icons: with show false it returns without hiding anything.
void TitleLayer::allUpperIconMenuVisible(bool show) {
    logDebug("loaded");
    if (!show) return;
    Node* iconMenu = childByTag(kTagIconMenu);
    if (!iconMenu) return;
    for (Node* item : iconMenu->children()) {
        if (!item->isVisible()) item->setVisible(true);
    }
}

void TitleLayer::setNewBadge() {
    Node* menu = childByTag(screen_.isPortrait ? kTagMoreMenu : kTagMainMenu);
    const int release = CommonFunction::getEntryReleaseDate();
    const int last = PrivateUserDefault::getLastViewDateMoreApps();
    // Due when the page was last opened before the release date, or at least ten days ago. Opened
    // after the release, it is not due at 863,999 seconds and is due at 864,000.
    const bool due = last < release || nowSeconds() - last >= kNewBadgeSeconds;
    if (!due || !menu) return;
    Node* brimly = menu->childByTag(kTagBrimly);
    if (!brimly) return;
    Rect button = brimly->boundingBox();
    Sprite* badge = Sprite::createWithFrameName("title_new.png");
    float badgeWidth = badge->contentSize().width;
    // The button's box is in the menu's coordinates while the badge is a child of the scene, hence
    // the added menu position. The badge is centred a quarter of its width inside the button's
    // right edge, at its top: with the edge at 200 and a badge 40 wide, x is 190 before the menu's
    // position is added.
    badge->setPosition(menu->position() + Vec2(button.maxX() - 0.25f * badgeWidth, button.maxY()));
    addChild(badge, kTagNewBadge, kTagNewBadge);
}

void TitleLayer::gameStart(GameMode mode) {
    // Only the mode is given; the score keeps its default of 0, as the play screen has no result
    // to show.
    goToScreen(Screen::Play, kStartFadeSeconds, {mode});
}

std::optional<spoke::Rect> TitleLayer::mainButtonBox() const {
    if (!startButton_) return std::nullopt;
    // Computed at each call, so the box follows the button's current place.
    return worldBox(*startButton_);
}

void TitleLayer::startTouched(MenuItem*) {
    // The music is stopped before the enter sound is played, so the title tune does not run on
    // through the fade.
    SoundManager::getInstance()->stopBackgroundMusic();
    SoundManager::getInstance()->playSound(kEnterSound);
    reportFlurryWithEvent("T_GAME_START");
    gameStart(GameMode::Normal);
}

void TitleLayer::rankingTouched(MenuItem*) {
    SoundManager::getInstance()->playSound(kEnterSound);
    rankingShowLeaderBoard(1);
    reportFlurryWithEvent("T_WORLD_RANKING");
    showInterstitialAdEveryTime();
}

void TitleLayer::moreAppsTouched(MenuItem*) {
    SoundManager::getInstance()->playSound(kEnterSound);
    logDebug("%s", __func__);
    showWallAd();
    reportFlurryWithEvent("T_RECOMMEND_BUTTON");
}

void TitleLayer::brimlyMoreAppsTouched(MenuItem*) {
    SoundManager::getInstance()->playSound(kEnterSound);
    launchWebView("brimly_appinfo");
    // Storing the present time makes the ten-day test in setNewBadge start over. The badge already
    // on screen is not touched by that, so it is removed separately just below.
    PrivateUserDefault::setLastViewDateMoreApps(nowSeconds());
    if (childByTag(kTagNewBadge)) removeChildByTag(kTagNewBadge, true);
    reportFlurryWithEvent("T_BRIMLY_APPS");
}

void TitleLayer::soundTouched(MenuItem*) {
    Node* iconMenu = childByTag(kTagIconMenu);
    auto* toggle = iconMenu ? dynamic_cast<ToggleMenuItem*>(iconMenu->childByTag(kTagSoundToggle)) : nullptr;
    if (!toggle) return;
    logDebug("%s toggle.selected:%d", "soundTouched", toggle->selectedIndex());
    SoundManager* sound = SoundManager::getInstance();
    // The index is taken as the state just chosen, so 1 means the player has switched the sound
    // off. Both switches are written together, which keeps them in agreement with the single icon.
    if (toggle->selectedIndex() == 1) {
        sound->setSoundEnable(false);
        sound->setBackgroundMusicEnable(false);
        sound->stopBackgroundMusic();
        reportFlurryWithEvent("T_SOUND_OFF");
    } else {
        sound->setSoundEnable(true);
        sound->setBackgroundMusicEnable(true);
        sound->playBackgroundMusic(kTitleMusic, true);
        reportFlurryWithEvent("T_SOUND_ON");
    }
}

void TitleLayer::twitterTouched(MenuItem*) {
    SoundManager::getInstance()->playSound(kEnterSound);
    reportFlurryWithEvent("T_TWITTER");
    // Shares the stored best distance, the same entry the best label shows, not that of the latest
    // run.
    launchTwitter(1, roundedScore(PrivateUserDefault::getNormalBestScore(1)), "m");
}

void TitleLayer::helpTouched(MenuItem*) {
    SoundManager::getInstance()->playSound(kEnterSound);
    reportFlurryWithEvent("T_HELP");
    // The tag is how onKeyReleased finds an open book. A book from create reports the title as the
    // current screen again once it closes, so nothing has to be done here on its return.
    addChild(HelpLayer::create(), kTagHelpBook, kTagHelpBook);
    allUpperIconMenuVisible(getIsNeedToDisplay());
}
