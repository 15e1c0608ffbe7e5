/*
 * Runs one ride from the help overlay to the result screen. Building the scene creates the score
 * display, the disabled pause button and the play layer, then queues an action that puts up the
 * overlay. From there the Ride calls back through RideListener: a start request leads to
 * gameStart, a new distance to updateScore, and a fall to gameEnd, whose delay ends in gameClear.
 * The scene shares the Ride's started and over flags with the input layer, so they gate touches as
 * well as pausing and scoring. Pausing stops the main loop, so both ways out of the pause menu
 * have to resume it.
 */
#include "Game/GameScene.h"

#include "Game/GameLayer.h"
#include "Game/Object/InputLayer.h"
#include "Game/Object/PersonSprite.h"
#include "Platform/NativeInterface.h"
#include "Platform/RoundedScore.h"
#include "Screens/GameSceneCode.h"
#include "Screens/MainButton.h"
#include "Screens/PauseLayer.h"
#include "Screens/ScreenFlow.h"
#include "Utils/DistanceText.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/ScreenLook.h"
#include "Utils/SoundManager.h"
#include "action/Action.h"
#include "base/Platform.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "storage/SettingsStore.h"

#include <cstdio>

namespace {

// Points at the play scene without owning it; initWithGameMode sets it and the destructor clears
// it.
GameScene* s_sharedGameScene = nullptr;

constexpr float kScoreFontSize = 20;
const char* const kDistanceUnit = "m";
const char* const kEnterSound = "SE_Enter.mp3";
const char* const kInGameMusic = "BGM_InGame.mp3";
constexpr spoke::Rgba kDimmerColour{0, 0, 0, 128};
constexpr float kOverlayMargin = 8; // points the tap-to-start sign keeps from the window's top
constexpr double kBlinkFadeSeconds = 0.5;
constexpr double kBlinkHoldSeconds = 1.0;
constexpr double kScoringDelaySeconds = 2.0;
constexpr float kResultFadeSeconds = 0.3f;
constexpr float kTitleFadeSeconds = 0.8f;
constexpr int kLeaderboard = 1;
constexpr int kBestPlaces = 3;

} // namespace

GameScene* GameScene::sceneWithGameMode(GameMode mode) {
    return createWithGameMode(mode);
}

GameScene* GameScene::createWithGameMode(GameMode mode) {
    return spoke::makePooled(new GameScene(), &GameScene::initWithGameMode, mode);
}

GameScene* GameScene::sharedGameScene() {
    return s_sharedGameScene;
}

float GameScene::getBestPoint(GameMode mode, int place) {
    switch (mode) {
    case GameMode::Normal:
        return PrivateUserDefault::getNormalBestScore(place);
    case GameMode::Premium:
        return PrivateUserDefault::getPremiumBestScore(place);
    }
    // Reached only by a value cast from outside the enum. With no default case, compilers can warn
    // when a new mode is left unhandled.
    return 0;
}

void GameScene::setBestPoint(GameMode mode, int place, float distance) {
    switch (mode) {
    case GameMode::Normal:
        PrivateUserDefault::setNormalBestScore(place, distance);
        break;
    case GameMode::Premium:
        PrivateUserDefault::setPremiumBestScore(place, distance);
        break;
    }
}

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // A newer play scene may have registered itself before this one is destroyed; the comparison
    // keeps that scene's pointer intact.
    if (s_sharedGameScene == this) s_sharedGameScene = nullptr;
}

bool GameScene::initWithGameMode(GameMode mode) {
    if (!Scene::init()) return false;
    // Registered before the children are built, so sharedGameScene() already answers while they
    // are being set up. If a later step fails, the destructor takes the pointer back.
    s_sharedGameScene = this;
    gameMode_ = mode;
    score_ = 0;
    ride_.setStarted(false);
    ride_.setOver(false);
    scoringDelay_ = spoke::Sequence::create(
        {spoke::Delay::create(kScoringDelaySeconds), spoke::CallBack::create([this] { gameClear(); })});

    spoke::Size window = spoke::SceneRunner::shared().windowSize();
    auto* frame = spoke::Sprite::createWithFrameName("main_frame_score.png");
    frame->setAnchorPoint(spoke::Vec2(1, 1));
    frame->setPosition(window.width - 10, window.height - 5);
    addChild(frame, kScoreFrameTag, kScoreFrameTag);
    // Read after the anchor and position are set, because the label and the pause button are both
    // centred on this box's midY.
    spoke::Rect frameBox = frame->boundingBox();

    char text[16];
    std::snprintf(text, sizeof text, "0%s", kDistanceUnit);
    scoreLabel_ = spoke::Label::create(text, kGameFont, kScoreFontSize);
    // Anchored at its right edge, so the text grows to the left as the distance gains digits.
    scoreLabel_->setAnchorPoint(spoke::Vec2(1, 0.5f));
    scoreLabel_->setPosition(window.width - 20, frameBox.midY());
    addChild(scoreLabel_, kScoreLabelTag, kScoreLabelTag);

    auto* pause = MenuItemSpriteFrame::create("main_frame_pause.png", "main_frame_pause.png", this,
                                              &GameScene::pauseTouched);
    pause->setSelectedColor(kPressedGrey);
    auto* menu = spoke::Menu::create({pause});
    menu->setPosition(30, frameBox.midY());
    addChild(menu, kPauseMenuTag, kPauseMenuTag);
    // Stays disabled until gameStart, so the game cannot be paused from the button while the
    // overlay is up.
    menu->setEnabled(false);

    GameLayer* layer = GameLayer::create(ride_, *this);
    // gameStart, riderLean, wheelScroll and controlButtonBox use the play layer without a null
    // check; they rely on this failure ending the set-up.
    if (!layer) return false;
    addChild(layer, kGameLayerTag, kGameLayerTag);

    // Run as an action rather than called directly, so the overlay is added when the scene's
    // actions run and not during set-up.
    runAction(spoke::Sequence::create({spoke::CallBack::create([this] { gameTapStart(); })}));

    if (spoke::targetPlatform() == spoke::Platform::Android) {
        spoke::KeyListener* keys = spoke::KeyListener::create();
        keys->keyReleased = [this](spoke::Key key) { onKeyReleased(key); };
        spoke::EventDispatcher::shared().addListener(keys, this);
    }
    return true;
}

void GameScene::onEnterStage() {
    Scene::onEnterStage();
    onSceneEnter(static_cast<int>(GameSceneCode::Play));
    SoundManager::getInstance()->playBackgroundMusic(kInGameMusic, true);
}

GameLayer* GameScene::getGameLayer() const {
    // The cast is unchecked, so this tag must stay reserved for the GameLayer; the same holds for
    // the pause menu's tag below.
    return static_cast<GameLayer*>(childByTag(kGameLayerTag));
}

spoke::Label* GameScene::getScoreLabel() const {
    return scoreLabel_;
}

spoke::Menu* GameScene::getPauseMenu() const {
    return static_cast<spoke::Menu*>(childByTag(kPauseMenuTag));
}

InputLayer* GameScene::getInputLayer() const {
    GameLayer* layer = getGameLayer();
    return layer ? layer->getInputLayer() : nullptr;
}

void GameScene::gameTapStart() {
    spoke::Size window = spoke::SceneRunner::shared().windowSize();
    spoke::Vec2 centre(window.width / 2, window.height / 2);
    float scale = spoke::targetPlatform() == spoke::Platform::IPad ? 0.9f : 1.0f;

    addChild(spoke::ColourLayer::create(kDimmerColour, window.width, window.height), kDimmerTag, kDimmerTag);

    auto* help = spoke::Sprite::createWithFrameName("help_help.png");
    auto* sign = spoke::Sprite::createWithFrameName("main_taptostart.png");
    // A window too short for the picture with the sign on top (a phone on its side) shrinks
    // both to fit and centres the pair.
    const float pairHeight = help->contentSize().height + sign->contentSize().height;
    // With a window 320 high, a picture of 300 and a sign of 60, fit is 304 / 360 = 0.844. The
    // centre drops by about 25 to 134.7, so the picture spans 8 to 261.3 and the sign ends at 312,
    // leaving 8 points at both ends.
    const float fit = (window.height - 2 * kOverlayMargin) / pairHeight;
    if (pairHeight > 0 && fit < scale) {
        scale = fit;
        centre.y -= sign->contentSize().height * scale / 2;
    }
    help->setPosition(centre);
    help->setScale(scale);
    addChild(help, kHelpPictureTag, kHelpPictureTag);
    // Taken after scaling, so maxY is the visible top edge on which the sign stands.
    spoke::Rect helpBox = help->boundingBox();

    sign->setAnchorPoint(spoke::Vec2(0.5f, 0));
    sign->setPosition(centre.x, helpBox.maxY());
    sign->setScale(scale);
    addChild(sign, kTapToStartTag, kTapToStartTag);
    // One cycle lasts 3 s: 0.5 s fading in, 1 s shown, 0.5 s fading out and 1 s hidden.
    sign->runAction(spoke::RepeatForever::create(spoke::Sequence::create(
        {spoke::FadeIn::create(kBlinkFadeSeconds), spoke::Delay::create(kBlinkHoldSeconds),
         spoke::FadeOut::create(kBlinkFadeSeconds), spoke::Delay::create(kBlinkHoldSeconds)})));
}

void GameScene::gameStart() {
    for (int tag : {kTapToStartTag, kHelpPictureTag, kDimmerTag}) {
        if (spoke::Node* child = childByTag(tag)) child->removeFromParent(true);
    }
    getGameLayer()->gameStart();
    getPauseMenu()->setEnabled(true);
    // Set last: the flag opens addScore and lets the input layer treat touches as play, so the
    // simulation and the pause button are ready first.
    ride_.setStarted(true);
}

void GameScene::showScore() {
    // A ride reports its distance every frame; the label lays out only what its text changes.
    char text[kDistanceTextSize];
    writeDistanceText(score_, text);
    scoreLabel_->setText(text);
}

// The distance is a running total, not a step: 1250 after 1240 replaces the score instead of
// adding to it.
void GameScene::updateScore(float distance) {
    score_ = distance;
    showScore();
}

void GameScene::addScore(float delta) {
    if (!ride_.hasStarted()) return;
    score_ += delta;
    showScore();
}

void GameScene::gameEnd(bool) {
    // The over flag is the once-only latch. Without it a second fall report would run the one
    // stored sequence again while it is still counting down.
    if (ride_.isOver()) return;
    ride_.setOver(true);
    getPauseMenu()->setEnabled(false);
    SoundManager::getInstance()->stopBackgroundMusic();
    runAction(scoringDelay_.get());
}

// Repeats the steps of gameEnd that end the ride, so it leaves the same state when called without
// a fall before it.
void GameScene::gameClear() {
    SoundManager::getInstance()->stopAllSound();
    unscheduleEveryFrame();
    ride_.setOver(true);
    getPauseMenu()->setEnabled(false);
    if (InputLayer* input = getInputLayer()) input->setTouchEnabled(false);

    int64_t reported = roundedScore(score_);
    // A distance that rounds to zero is not reported, yet the local table and the result screen
    // still receive the unrounded score.
    if (reported > 0) rankingReportScore(reported, kLeaderboard);
    storeBestPoints();

    goToScreen(Screen::Result, kResultFadeSeconds, {gameMode_, score_});
}

void GameScene::storeBestPoints() {
    // The table is rewritten as one: a kill halfway leaves the old three, and the table read is
    // the file's own, so a game on the same data folder keeps its bests too.
    spoke::SettingsStore::shared().writeAsOne([this] {
        // Inserts the score at the first place it beats and moves the rest down. With 900, 500,
        // 300 stored, a score of 600 fails at place 1, takes place 2, pushes 500 to place 3 and
        // drops 300.
        for (int place = 1; place <= kBestPlaces; ++place) {
            float pushedDown = getBestPoint(gameMode_, place);
            // A tie leaves the older entry in front, and a NaN score fails every comparison and is
            // not stored.
            if (!(score_ > pushedDown)) continue;
            setBestPoint(gameMode_, place, score_);
            for (int lower = place + 1; lower <= kBestPlaces; ++lower) {
                float next = getBestPoint(gameMode_, lower);
                setBestPoint(gameMode_, lower, pushedDown);
                pushedDown = next;
            }
            spoke::SettingsStore::shared().flush();
            // Without this return the score would also beat the entry just pushed down and fill
            // the remaining places.
            return;
        }
    });
}

void GameScene::pauseTouched(spoke::MenuItem*) {
    // Comes before playSound, so that the button's own sound is not paused with the others.
    SoundManager::getInstance()->pauseAllSound();
    SoundManager::getInstance()->playSound(kEnterSound);
    pauseGame();
}

void GameScene::pauseGame() {
    onSceneEnter(static_cast<int>(GameSceneCode::Pause));
    // The tag check keeps repeated calls from stacking a second pause layer.
    if (!childByTag(kPauseLayerTag)) addChild(PauseLayer::create(this), kPauseLayerTag, kPauseLayerTag);
    getPauseMenu()->setEnabled(false);
    // Turning touch off also lets go of held fingers, so no control button stays pressed through
    // the pause.
    if (InputLayer* input = getInputLayer()) input->setTouchEnabled(false);
    spoke::SceneRunner::shared().pauseMainLoop();
    SoundManager::getInstance()->pauseBackgroundMusic();
}

void GameScene::restartTouched() {
    SoundManager::getInstance()->playSound(kEnterSound);
    spoke::SceneRunner::shared().resumeMainLoop();
    SoundManager::getInstance()->resumeBackgroundMusic();
    getPauseMenu()->setEnabled(true);
    if (InputLayer* input = getInputLayer()) input->setTouchEnabled(true);
}

void GameScene::titleTouched() {
    SoundManager::getInstance()->playSound(kEnterSound);
    // Cancels a pending scoringDelay_, which could otherwise fire gameClear during the fade and
    // lead to the result screen.
    stopAllActions();
    unscheduleEveryFrame();
    ride_.setOver(true);
    // The fade needs a running loop. The ride is marked over first, so a fall reported from here
    // on is turned away by gameEnd.
    spoke::SceneRunner::shared().resumeMainLoop();
    goToScreen(Screen::Title, kTitleFadeSeconds);
}

void GameScene::moreAppsTouched() {
    SoundManager::getInstance()->playSound(kEnterSound);
    launchWebView("brimly_appinfo");
    reportFlurryWithEvent("P_BRIMLY_APPS");
}

void GameScene::onKeyReleased(spoke::Key key) {
    if (key != spoke::Key::Back) return;
    // Tested before the ride's state, since a paused ride still counts as in progress. The call
    // goes through the PauseLayer because this scene's own restartTouched does not remove the
    // layer.
    if (auto* pause = dynamic_cast<PauseLayer*>(childByTag(kPauseLayerTag))) {
        pause->restartTouched(nullptr);
        return;
    }
    if (ride_.isInProgress()) pauseTouched(nullptr);
}

void GameScene::nodeRemoveFromParent(spoke::Node* node) {
    if (node) node->removeFromParent(true);
}

bool GameScene::isPauseMenuOpen() const {
    return childByTag(kPauseLayerTag) != nullptr;
}

bool GameScene::isWaitingForTap() const {
    // The sign's presence is the state itself, so the answer is false until gameTapStart has run,
    // and again after gameStart.
    return childByTag(kTapToStartTag) != nullptr;
}

float GameScene::riderLean() const {
    return getGameLayer()->getRider()->rotation();
}

float GameScene::wheelScroll() const {
    return getGameLayer()->getWheel()->x();
}

spoke::Rect GameScene::controlButtonBox(Button button) const {
    const GameLayer* layer = getGameLayer();
    // Any value other than Button::Left selects the right button.
    return worldBox(*(button == Button::Left ? layer->getLeftButton() : layer->getRightButton()));
}
