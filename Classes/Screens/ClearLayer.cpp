#include "Screens/ClearLayer.h"

#include "Game/GameScene.h"
#include "Platform/NativeInterface.h"
#include "Platform/RoundedScore.h"
#include "Screens/GameSceneCode.h"
#include "Screens/ScreenFlow.h"
#include "Screens/ScreenStart.h"
#include "Utils/DistanceText.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"
#include "Utils/VisibleRect.h"

#include "Utils/ScreenLook.h"
#include "base/Platform.h"
#include "render/TextureCache.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "storage/SettingsStore.h"

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace spoke;

namespace {

const char* const kSheetTexture = "ending_gameimage.png";
const char* const kEnterSound = "SE_Enter.mp3";
const char* const kResultMusic = "BGM_Result.mp3";
const char* const kReviewTimer = "callReviewPopup";
constexpr float kRowFontSize = 18;
constexpr float kRowSpacing = 18 + 2.5f;
constexpr float kReviewDelaySeconds = 1.0f;
constexpr float kLeaveFadeSeconds = 0.8f;

MenuItemSpriteFrame* greyButton(const char* frame, MenuItem::Callback callback) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(frame, frame, callback);
    if (item) item->setSelectedColor(kPressedGrey);
    return item;
}

Label* blackLabel(const std::string& text, float size) {
    Label* label = Label::create(text, kGameFont, size, Size(), HAlign::Left, VAlign::Top);
    label->setColour(kBlack);
    return label;
}

} // namespace

Scene* ClearLayer::sceneWithResult(GameMode mode, float score) {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (ClearLayer* layer = createWithResult(mode, score)) scene->addChild(layer, kLayerTag, kLayerTag);
    return scene;
}

ClearLayer* ClearLayer::createWithResult(GameMode mode, float score) {
    return makePooled(new ClearLayer(), &ClearLayer::initWithResult, mode, score);
}

// The sheet is loaded here, before initWithResult runs, because the layouts create their sprites
// by frame name and need its frames.
ClearLayer::ClearLayer() {
    SpriteFrameCache::shared().addSheet(kSheet);
}

ClearLayer::~ClearLayer() {
    SpriteFrameCache::shared().removeSheet(kSheet);
    TextureCache::shared().remove(kSheetTexture);
}

bool ClearLayer::initWithResult(GameMode mode, float score) {
    if (!Layer::init()) return false;
    gameMode_ = mode;
    scorePoint_ = score;
    screen_ = measureScreen();
    if (screen_.isPortrait) {
        initPortraitLayout();
    } else {
        initLandscapeLayout();
    }
    listenToScreenKeys(*this, nullptr, [this](Key key) { onKeyReleased(key); });
    return true;
}

void ClearLayer::initPortraitLayout() {
    Vec2 bgScale = GameViewHelper::getBGScaleRate();

    Sprite* background = Sprite::createWithFrameName("ending_back.png");
    background->setScale(bgScale.x, bgScale.y);
    background->setPosition(screen_.centre);
    addChild(background, kBackgroundTag, kBackgroundTag);

    Sprite* panel = Sprite::createWithFrameName("ending_detailback.png");
    panel->setPosition(VisibleRect::center() + Vec2(0, 20));
    panel->setScale(std::min(bgScale.x, bgScale.y));
    addChild(panel, kResultPanelTag, kResultPanelTag);
    const Rect d = panel->boundingBox();

    setScoreLabel(d.maxY() - 100);

    Sprite* badge = Sprite::createWithFrameName("ending_newrecord.png");
    const Size badgeSize = badge->contentSize();
    badge->setPosition(d.maxX() - badgeSize.width, d.maxY() - 0.3f * badgeSize.height);
    badge->setScale(0.9f);
    addChild(badge, kNewRecordTag, kNewRecordTag);
    badge->setVisible(false);

    MenuItemSpriteFrame* share =
        greyButton("ending_icon_share.png", [this](MenuItem* s) { twitterTouched(s); });
    share->setAnchorPoint(Vec2(0.5f, 0.5f));
    share->setPosition(0, 0);
    const Size shareSize = share->contentSize();
    Menu* shareMenu = Menu::create({share});
    shareMenu->setPosition(d.minX() + 10 + shareSize.width / 2, d.maxY() - (10 + shareSize.height / 2));
    addChild(shareMenu, kShareMenuTag, kShareMenuTag);

    Sprite* topPanel = Sprite::createWithFrameName("ending_detailsmallback.png");
    topPanel->setAnchorPoint(Vec2(0.5f, 0));
    topPanel->setPosition(screen_.centre.x, d.minY() + 40);
    addChild(topPanel, kTopPanelTag, kTopPanelTag);
    const Rect s = topPanel->boundingBox();

    Label* title = blackLabel("Top 3 Scores", kRowFontSize);
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(s.midX(), s.maxY() - 18);
    addChild(title, kTopTitleTag, kTopTitleTag);

    const float rowHeight = (s.size.height - (18 + 25)) / 2;
    for (int i = 0; i < 3; ++i) {
        const float y = s.minY() + 10 + rowHeight - kRowSpacing * static_cast<float>(i - 1);
        Label* value = blackLabel("", kRowFontSize);
        value->setAnchorPoint(Vec2(1, 0.5f));
        value->setPosition(s.maxX() - 30, y);
        addChild(value, kFirstRowTag + i, kFirstRowTag + i);

        char numeral[8];
        std::snprintf(numeral, sizeof numeral, "%d", i + 1);
        Label* rank = blackLabel(numeral, kRowFontSize);
        rank->setAnchorPoint(Vec2(0, 0.5f));
        rank->setPosition(s.minX() + 10, y);
        addChild(rank, kFirstRowTag + i, kFirstRowTag + i);
    }

    setBasicMenuPortrait(2);
}

void ClearLayer::initLandscapeLayout() {
    // The game is played in portrait. A landscape window shows the background, the distance
    // and the retry and title buttons; the top-3 rows and the badge are left out, and the
    // steps that look them up skip them.
    Sprite* background = Sprite::createWithFrameName("ending_back.png");
    background->setScale(GameViewHelper::coverScale(background->contentSize()));
    background->setPosition(screen_.centre);
    addChild(background, kBackgroundTag, kBackgroundTag);
    setScoreLabel(0.6f * screen_.windowHeight);
    setBasicMenuLandscape(2);
}

// Puts figure and unit inside one transparent block so that the pair can be centred together. The
// score is kept in hundredths and shown in metres: 23450 gives "234.50".
void ClearLayer::setScoreLabel(float y) {
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2lf", static_cast<double>(getScorePoint() / 100.0f));
    scoreLabel_ = Label::create(figure, kGameFont, 40, Size(), HAlign::Right, VAlign::Center);
    scoreLabel_->setAnchorPoint(Vec2(0, 0));
    scoreLabel_->setPosition(0, 0);

    const Size figureSize = scoreLabel_->contentSize();
    scorePtLabel_ = Label::create("m", kGameFont, 30, Size(), HAlign::Left, VAlign::Bottom);
    scorePtLabel_->setAnchorPoint(Vec2(0, 0.6f));
    scorePtLabel_->setPosition(figureSize.width, figureSize.height / 2);

    const Size unitSize = scorePtLabel_->contentSize();
    ColourLayer* block = ColourLayer::create(Rgba{0, 0, 0, 0}, figureSize.width + unitSize.width,
                                             std::max(figureSize.height, unitSize.height));
    // Subtracting half the combined width centres the pair: a figure 120 wide with a unit 24 wide
    // starts 72 left of the centre. The height y is used as given.
    block->setPosition(VisibleRect::center().x - block->contentSize().width / 2, y);
    block->addChild(scoreLabel_, kScoreLabelTag, kScoreLabelTag);
    block->addChild(scorePtLabel_, kUnitLabelTag, kUnitLabelTag);
    addChild(block, kScoreBlockTag, kScoreBlockTag);
}

void ClearLayer::setBasicMenuPortrait(int) {
    const Vec2 c = VisibleRect::center();
    Node* panel = childByTag(kResultPanelTag);
    const Rect d = panel ? panel->boundingBox() : Rect(c.x, c.y, 0, 0);

    MenuItemSpriteFrame* moreApps =
        greyButton("ending_btn_moreapps.png", [this](MenuItem* s) { moreAppsTouched(s); });
    moreApps->setTag(kMoreAppsTag);
    MenuItemSpriteFrame* title = greyButton("ending_btn_title.png", [this](MenuItem* s) { titleTouched(s); });
    MenuItemSpriteFrame* retry = greyButton("ending_btn_retry.png", [this](MenuItem* s) { retryTouched(s); });
    retryButton_ = retry;

    Menu* retryMenu = Menu::create({retry});
    retryMenu->setPosition(c.x, d.minY() + moreApps->contentSize().height / 2 + 5);
    addChild(retryMenu, kRetryMenuTag, kRetryMenuTag);

    Menu* lowerMenu = Menu::create({title, moreApps});
    lowerMenu->layoutHorizontally(10);
    lowerMenu->setPosition(c.x, d.minY() - (title->contentSize().height / 2 + 5));
    addChild(lowerMenu, kLowerMenuTag, kLowerMenuTag);
}

void ClearLayer::setBasicMenuLandscape(int) {
    MenuItemSpriteFrame* retry = greyButton("ending_btn_retry.png", [this](MenuItem* s) { retryTouched(s); });
    retryButton_ = retry;
    MenuItemSpriteFrame* title = greyButton("ending_btn_title.png", [this](MenuItem* s) { titleTouched(s); });
    Menu* menu = Menu::create({retry, title});
    menu->layoutHorizontally(20);
    menu->setPosition(screen_.centre.x, 0.3f * screen_.windowHeight);
    addChild(menu, kRetryMenuTag, kRetryMenuTag);
}

void ClearLayer::onEnterStage() {
    Layer::onEnterStage();
    onSceneEnter(static_cast<int>(GameSceneCode::Result));
    for (int place = 1; place <= 3; ++place) {
        float best = GameScene::getBestPoint(gameMode_, place);
        // A place with no stored distance keeps its empty text. In landscape the rows do not
        // exist, so the lookup below gives null and nothing is written.
        if (best <= 0) continue;
        if (auto* row = dynamic_cast<Label*>(childByTag(kFirstRowTag + place - 1)))
            row->setText(distanceText(best));
    }

    Node* badge = childByTag(kNewRecordTag);
    // Returning here also skips the particles and the review prompt, which go only with a visible
    // badge.
    if (!badge) return;
    float best1 = GameScene::getBestPoint(gameMode_, 1);
    // A tie counts, so a run already stored as the best still gets the badge: 23450 against a best
    // of 23450 shows it, 23449 does not. The test against zero keeps a run of 0 from being a
    // record when nothing is stored.
    badge->setVisible(scorePoint_ > 0 && scorePoint_ >= best1);
    if (!badge->isVisible()) return;
    particleEnding();
    scheduleOnce(kReviewTimer, kReviewDelaySeconds, [this](float elapsed) { callReviewPopup(elapsed); });
}

void ClearLayer::onEntryTransitionFinished() {
    Layer::onEntryTransitionFinished();
    SoundManager::getInstance()->playBackgroundMusic(kResultMusic, true);
    showInterstitialAd();
}

void ClearLayer::onLeaveStage() {
    EventDispatcher::shared().removeListenersFor(this);
    Layer::onLeaveStage();
}

void ClearLayer::onKeyReleased(Key key) {
    if (key == Key::Back) showExitAd();
}

void ClearLayer::particleEnding() {
    ParticleSystem* shower = ParticleSystem::createFromFile(kParticles);
    if (!shower) return;
    shower->setPosition(VisibleRect::top() + Vec2(0, 150));
    addChild(shower, kParticlesTag, kParticlesTag);
}

void ClearLayer::callReviewPopup(float) {
    showReviewPopup();
}

void ClearLayer::showInterstitialAd() {
    // Counted up from what the file holds, as one write, so the plays of a game on the same
    // data folder count too. A count at its highest stays there rather than wrapping.
    int count = 0;
    spoke::SettingsStore::shared().writeAsOne([&count] {
        const int played = PrivateUserDefault::getPlayCount();
        count = played < std::numeric_limits<int>::max() ? played + 1 : played;
        PrivateUserDefault::setPlayCount(count);
    });
    reportFlurryWithGameCount(count);
    showInterstitialAdWithCount(count);
}

void ClearLayer::twitterTouched(MenuItem*) {
    SoundManager::getInstance()->playSound(kEnterSound);
    reportFlurryWithEvent("E_TWITTER");
    // The distance goes out in whole hundredths, not in metres as on the screen: a score of
    // 23450.4 is shown as 234.50 and passed as 23450.
    launchTwitter(2, roundedScore(scorePoint_), "m");
}

void ClearLayer::moreAppsTouched(MenuItem*) {
    SoundManager::getInstance()->playSound(kEnterSound);
    showWallAd();
    reportFlurryWithEvent("E_RECOMMEND_BUTTON");
}

void ClearLayer::titleTouched(MenuItem*) {
    SoundManager::getInstance()->stopBackgroundMusic();
    SoundManager::getInstance()->playSound(kEnterSound);
    reportFlurryWithEvent("E_TITLE_BUTTON");
    showInterstitialAdEveryTime();
    goToScreen(Screen::Title, kLeaveFadeSeconds);
}

std::optional<spoke::Rect> ClearLayer::mainButtonBox() const {
    if (!retryButton_) return std::nullopt;
    return worldBox(*retryButton_);
}

void ClearLayer::retryTouched(MenuItem*) {
    SoundManager::getInstance()->stopBackgroundMusic();
    SoundManager::getInstance()->playSound(kEnterSound);
    reportFlurryWithEvent("E_RETRY_BUTTON");
    goToScreen(Screen::Play, kLeaveFadeSeconds, {GameMode::Normal});
}
