/*
 * Runs one ride of a unicyclist through a Box2D world and draws it. Building comes first: strips,
 * buttons, rider and wheel sprites, then the world and the rig that ties bodies to those sprites,
 * and last the run's bookkeeping, which needs all of them. From gameStart on, each update steps
 * the world, copies body positions to sprites, applies the pushes of held buttons, scrolls the
 * layer and reports the distance. Touches reach the wheel as a push at once and as a held flag
 * that later frames read. A contact found during the step can end the run, which takes the layer
 * off the frame schedule.
 */
#include "Game/GameLayer.h"

#include "Game/GameScene.h"
#include "Game/Object/BackgroundSprite.h"
#include "Game/Object/InputLayer.h"
#include "Game/Object/PersonSprite.h"
#include "Game/RiderRig.h"
#include "Game/WorldStep.h"
#include "Utils/GameViewHelper.h"
#include "Utils/ScreenLook.h"
#include "Utils/SoundManager.h"
#include "action/Action.h"
#include "base/Log.h"
#include "base/Platform.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <string>

namespace {

using spoke::Vec2;

// Bodies live in metres and sprites in points, so every crossing multiplies or divides by this: a
// body at x = 5 puts its sprite at 160.
constexpr float kPtm = GameLayer::kPointsPerMetre;
constexpr float kDegreesPerRadian = 57.29578f;

constexpr int kButtonTag = GameScene::kControlButtonTag;
const char* const kPistolSound = "SE_Pistol.mp3";
const char* const kCheerSound = "SE_Cheer.mp3";
const char* const kCrashSound = "SE_Crash.mp3";
const char* const kGameOverJingle = "Jingel_Gameover.mp3";
constexpr double kJingleDelaySeconds = 0.8;

// Sprite corrections of the sync, points and degrees.
constexpr float kRiderOffsetX = 5;
constexpr float kShinTurn = -30;
constexpr float kThighTurn = 30;
// Their cosines and sines: cos 30 degrees and sin 30 degrees.
constexpr float kThighTurnCosine = 0.866025404f, kThighTurnSine = 0.5f;
// Turning by -30 degrees instead of 30 leaves the cosine alone and flips the sine. These must
// change together with kShinTurn and kThighTurn, or a leg's angle and its cosine and sine would
// disagree.
constexpr float kShinTurnCosine = kThighTurnCosine, kShinTurnSine = -kThighTurnSine;

// Adds a turn to one given by its cosine and sine.
void turnBy(float& cosine, float& sine, float extraCosine, float extraSine) {
    // The new cosine waits in a local because the sine's line still needs the old one.
    const float c = cosine * extraCosine - sine * extraSine;
    sine = sine * extraCosine + cosine * extraSine;
    cosine = c;
}

// Controls.
constexpr double kHoldIntervalSeconds = 0.085;
// Up to about 7.7 m/s a held button pushes with the base of 800; from there the force grows with
// speed and meets the cap of 1500 at about 14.4 m/s.
constexpr double kHoldForceBase = 800;
constexpr double kHoldForceSpeedGain = 1.3;
constexpr double kHoldForceCap = 1500;
constexpr double kHoldImpulseBase = 7;
constexpr float kTapForceBase = 900;
constexpr float kTapForceCap = 1000;
constexpr float kTapImpulse = 15;
constexpr float kWeakTapForce = 400;
constexpr float kWeakTapImpulse = 5;
constexpr float kBrakeSpeed = 1;
constexpr float kBrakeDivisor = 20;
constexpr float kAssistSpeed = 10;
const b2Vec2 kForwardAssist(450, 300);
constexpr float kStartPushX = 150;

// Hand-speed stages: wheel speeds (m/s) and sweep seconds.
enum SpeedStage { kSlowStage = 0, kMediumStage = 1, kFastStage = 2 };
// The gaps between the ranges are deliberate slack: at 12 or 30 m/s no stage matches, so the
// current one stays and the hands do not flicker between two sweeps around a single limit.
constexpr float kSlowMaxSpeed = 10;
constexpr float kMediumMinSpeed = 15;
constexpr float kMediumMaxSpeed = 25;
constexpr float kFastMinSpeed = 35;
constexpr float kSlowSweep = 0.8f;
constexpr float kMediumSweep = 0.42f;
constexpr float kFastSweep = 0.26f;

// Neighbouring strips sit slightly less than a width apart, so they overlap by a hundredth: strips
// 480 points wide are placed 475.2 apart and show no seam.
constexpr double kStripOverlap = 0.99;

// The control buttons' fit to a screen, applied in order: every row whose frame height (in
// pixels) and device match rescales the buttons and raises them and the layer (points).
constexpr float kAnyHeight = 0;
constexpr float kKeepScale = 0;
struct ScreenFit {
    float frameHeight; // pixels, or kAnyHeight
    bool tabletOnly;
    float buttonScale; // or kKeepScale
    float buttonRaise; // points
    float layerRaise;  // points
};
// Scales replace one another while raises add up, so the order of the rows matters. A tablet 1024
// pixels high matches the second and the last row: buttons at 0.8 and 11 points lower, the layer
// 20 points lower.
constexpr ScreenFit kScreenFits[] = {
    {960, false, 0.9f, 11, 0},        // 3.5-inch phones
    {kAnyHeight, true, 0.8f, -11, 0}, // tablets
    {1136, false, 0.95f, 0, 0},       // 4-inch phones
    {1024, true, kKeepScale, 0, -20}, // tablets of 1024 pixels
};

// 1 when the value is 1 or less, or not a number.
double atLeastOne(double value) {
    // A comparison with NaN is false, which is what sends a value that is not a number to 1.
    return value > 1 ? value : 1;
}

// The body's user data carries the address of its sprite as an integer. A body without a sprite
// gives null here, and callers test for that before use.
spoke::Node* spriteOf(b2Body* body) {
    return reinterpret_cast<spoke::Node*>(body->GetUserData().pointer);
}

// Takes -1 for the left side and +1 for the right. Only x is set; the strip keeps its own y, so
// that has to be right beforehand.
void placeBeside(BackgroundSprite* strip, BackgroundSprite* centre, int side) {
    double width = centre->getRect().size.width;
    strip->setPosition(static_cast<float>(centre->x() + side * width * kStripOverlap), strip->y());
}

// The wheel, the shins and the pedals are left out, so they may touch the ground without ending
// the run.
bool endsTheRun(int tag) {
    return tag == GameLayer::kFrontThighTag || tag == GameLayer::kRiderTag || tag == GameLayer::kBackThighTag;
}

} // namespace

GameLayer* GameLayer::create() {
    return spoke::makePooled(new GameLayer(), &GameLayer::init);
}

// Both are defined here rather than in the header because the header only forward-declares
// b2World, and the unique_ptr that owns the world needs the complete type to delete it.
GameLayer::GameLayer() = default;
GameLayer::~GameLayer() = default;

bool GameLayer::init() {
    if (!Node::init()) return false;
    setContentSize(spoke::SceneRunner::shared().windowSize());
    InputLayer* input = InputLayer::create();
    addChild(input, kInputLayerTag, kInputLayerTag);
    input->setTouchEnabled(true);
    input->setTouchDelegate(this);
    // Must succeed before createHands, which reads the rider, its front hand and the list of
    // bodies.
    if (!initResource()) return false;
    createHands();
    runEndSounds_ = makeRunEndSounds();
    return true;
}

bool GameLayer::initResource() {
    spoke::Size visible = spoke::SceneRunner::shared().view()->visibleSize();
    float width = visible.width, height = visible.height;

    auto* middle = BackgroundSprite::create(2);
    auto* left = BackgroundSprite::create(BackgroundSprite::kSideDecoratedKind);
    auto* right = BackgroundSprite::create(BackgroundSprite::kSideDecoratedKind);
    // Checked before any strip is added, so a failure leaves no half-built background and no world
    // behind.
    if (!middle || !left || !right) {
        spoke::log("GameLayer: a background strip could not be built");
        return false;
    }
    middle->setPosition(width / 2, height / 2);
    middle->setVisible(true);
    addChild(middle, kMiddleStripTag, kMiddleStripTag);
    // Copies the middle strip's position first for the sake of y, since placeBeside then corrects
    // only x.
    left->setPosition(middle->position());
    placeBeside(left, middle, -1);
    left->setVisible(true);
    addChild(left, kLeftStripTag, kLeftStripTag);
    right->setPosition(middle->position());
    placeBeside(right, middle, +1);
    right->setVisible(true);
    addChild(right, kRightStripTag, kRightStripTag);
    leftStrip_ = left;
    middleStrip_ = middle;
    rightStrip_ = right;
    middleStripOverRider_ = leftStripOverRider_ = rightStripOverRider_ = false;

    createButtons(width, height);

    rider_ = PersonSprite::create();
    // These are the three durations updateSpeedStage hands to resetVelocityTwoHands during a run;
    // a new stage needs its sweep added here too.
    for (float sweep : {kSlowSweep, kMediumSweep, kFastSweep})
        rider_->prepareSweeps(sweep);
    addChild(rider_, kRiderTag, kRiderTag);
    rider_->setPosition(width / 2, 0.6f * height);
    rider_->setVisible(true);

    wheelSprite_ = spoke::Sprite::createWithFrameName("main_player_6.png");
    wheelSprite_->setVisible(true);
    addChild(wheelSprite_, kWheelTag, kWheelTag);
    spoke::Size wheelSize = wheelSprite_->contentSize();
    // The wheel's centre in its own coordinates. One crank is anchored at its right end and the
    // other at its left, so both meet at this point and reach out in opposite directions, and as
    // children they turn with the wheel.
    Vec2 hub(wheelSize.width / 2, wheelSize.height / 2);
    auto* crank = spoke::Sprite::createWithFrameName("main_player_5.png");
    crank->setAnchorPoint(Vec2(1, 0.5f));
    crank->setScaleX(0.8f);
    crank->setPosition(hub);
    wheelSprite_->addChild(crank, 0, kCrankTag);
    auto* backCrank = spoke::Sprite::createWithFrameName("main_player_8.png");
    backCrank->setAnchorPoint(Vec2(0, 0.5f));
    backCrank->setScaleX(0.6f);
    backCrank->setPosition(hub);
    wheelSprite_->addChild(backCrank);

    // The rig is built into this world and onto the rider and wheel sprites, so it comes after all
    // three.
    createWorld();
    rig_ = buildRiderRig(*world_, *this, *rider_, *wheelSprite_, width, height);
    return true;
}

void GameLayer::createButtons(float width, float height) {
    Vec2 scale = GameViewHelper::getBGScaleRate();
    leftButton_ = spoke::Sprite::createWithFrameName("main_btn_l.png");
    float leftWidth = leftButton_->contentSize().width;
    // Each button's centre lies 0.55 of its width from the middle of the screen. At 100 points
    // wide and unscaled that is 55 points, which leaves 5 between its inner edge and the middle.
    leftButton_->setPosition(static_cast<float>(width / 2 - leftWidth / 2 * 1.1), 0.17f * height);
    rightButton_ = spoke::Sprite::createWithFrameName("main_btn_r.png");
    float rightWidth = rightButton_->contentSize().width;
    rightButton_->setPosition(static_cast<float>(width / 2 + rightWidth / 2 * 1.1), 0.17f * height);

    // The buttons belong to the play scene so they stay still while the layer scrolls; a
    // layer built on its own keeps them itself.
    spoke::Node* holder = GameScene::sharedGameScene();
    if (!holder) holder = this;
    for (spoke::Sprite* button : {leftButton_, rightButton_}) {
        button->setScale(scale.x, scale.y);
        holder->addChild(button, kButtonTag, kButtonTag);
    }

    // The frame is in pixels, unlike the points used for placing, and its height is compared
    // exactly. A screen that matches no row keeps the scale set above.
    spoke::Size frame = spoke::SceneRunner::shared().view()->frameSize();
    bool tablet = spoke::targetPlatform() == spoke::Platform::IPad;
    for (const ScreenFit& fit : kScreenFits) {
        if (fit.frameHeight != kAnyHeight && fit.frameHeight != frame.height) continue;
        if (fit.tabletOnly && !tablet) continue;
        for (spoke::Sprite* button : {leftButton_, rightButton_}) {
            if (fit.buttonScale != kKeepScale) button->setScale(fit.buttonScale);
            if (fit.buttonRaise != 0) button->setPosition(button->x(), button->y() + fit.buttonRaise);
        }
        // This shift lasts through the run because setViewpointCenter scrolls x and passes the
        // current y back.
        if (fit.layerRaise != 0) setPosition(x(), y() + fit.layerRaise);
    }
}

// Box2D keeps the listener as a plain pointer and does not own it; the world is a member of this
// layer, so it is gone before the listener is. Sleeping is allowed, which is why the pushes
// elsewhere ask to wake their body.
void GameLayer::createWorld() {
    world_ = std::make_unique<b2World>(b2Vec2(0, -9.8f));
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
    world_->SetContactListener(this);
}

void GameLayer::createHands() {
    distance_ = 0;
    speedStages_.fill(false);
    // The rider starts in the slow stage, so updateSpeedStage leaves the hands alone until the
    // wheel reaches 15 m/s.
    speedStages_[kSlowStage] = true;
    rightTimer_ = leftTimer_ = 0;
    rightHeld_ = leftHeld_ = false;

    spoke::Size window = spoke::SceneRunner::shared().windowSize();
    // An empty sprite that scrolls with the layer; reportDistance reads how far the layer has
    // moved from where this point ends up.
    distanceMarker_ = spoke::Sprite::create();
    distanceMarker_->setPosition(window.width / 2, window.height / 2);
    addChild(distanceMarker_);
    distanceThreshold_ = 20;

    spoke::Sprite* hand = rider_->getFrontHand();
    hand->setZOrder(kFrontHandCopyTag);
    balanceStarted_ = false;

    frontHandCopy_ = spoke::Sprite::createWithFrameName("main_player_12.png");
    frontHandCopy_->setAnchorPoint(hand->anchorPoint());
    // The hand's position is relative to the rider, while the copy is a child of the layer, so it
    // goes through the rider's transform.
    frontHandCopy_->setPosition(rider_->nodeToParentTransform().apply(hand->position()));
    frontHandCopy_->setRotation(0);
    addChild(frontHandCopy_, kFrontHandCopyTag, kFrontHandCopyTag);

    // Puts the frozen rig in place before the first step. Only positions are set here; the
    // rotations and the rider's offset come with syncSprites in the first frame.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (spoke::Node* sprite = spriteOf(body)) {
            sprite->setPosition(body->GetPosition().x * kPtm, body->GetPosition().y * kPtm);
        }
    }
}

InputLayer* GameLayer::getInputLayer() const {
    return static_cast<InputLayer*>(childByTag(kInputLayerTag));
}

// The order carries data forward. Sprites are synced first because the lean, the camera and the
// hand copy build on them. Pushes come after ClearForces, so a held button's force survives to act
// in the next step. The hand copy follows leanRider since it adds the rider's rotation, and the
// distance is read once the layer has scrolled.
void GameLayer::update(float dt) {
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    syncSprites();
    world_->ClearForces();
    leanRider();
    applyHeldButtons(dt);
    setViewpointCenter(rider_->position());
    placeFrontHandCopy();
    updateSpeedStage();
    reportDistance();
}

void GameLayer::syncSprites() {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        spoke::Node* sprite = spriteOf(body);
        if (!sprite) continue;
        Vec2 position(body->GetPosition().x * kPtm, body->GetPosition().y * kPtm);
        int tag = sprite->tag();
        if (tag == kRiderTag) position.x += kRiderOffsetX;
        float rotation = -(body->GetAngle() * kDegreesPerRadian);
        // The body turns counter-clockwise by its angle, the sprite clockwise: the same cosine,
        // the sine negated; a leg part's fixed extra turn is added by the angle-sum rule.
        const b2Rot& q = body->GetTransform().q;
        float cosine = q.c, sine = -q.s;
        if (tag == kFrontShinTag || tag == kBackShinTag) {
            rotation += kShinTurn;
            turnBy(cosine, sine, kShinTurnCosine, kShinTurnSine);
        }
        if (tag == kFrontThighTag || tag == kBackThighTag) {
            rotation += kThighTurn;
            turnBy(cosine, sine, kThighTurnCosine, kThighTurnSine);
        }
        sprite->setPosition(position);
        // The angle and its cosine and sine must describe the same turn. A thigh whose body stands
        // at angle 0 gets 30 degrees, 0.866 and 0.5.
        sprite->setRotation(rotation, cosine, sine);
    }
}

// Runs after syncSprites so that this lean replaces the rotation set there. With the torso
// straight above the wheel atan2 gives 90 degrees and the lean is 0; with it equally far right and
// up, 45 gives a lean of 45 clockwise.
void GameLayer::leanRider() {
    b2Vec2 d = rig_.torso->GetPosition() - rig_.wheel->GetPosition();
    float lean = std::atan2(d.y, d.x) * -kDegreesPerRadian + 90;
    // Turned clockwise from upright to the line from the wheel to the torso: its cosine and
    // sine are that line's rise and run. Where the two meet, the line is read as atan2 reads
    // it, pointing right: a quarter turn.
    const float length = d.Length();
    const float cosine = length > 0 ? d.y / length : 0, sine = length > 0 ? d.x / length : 1;
    rider_->setRotation(lean, cosine, sine);
    rig_.frontPedalSprite->setRotation(lean, cosine, sine);
    rig_.backPedalSprite->setRotation(lean, cosine, sine);
}

// At 5 m/s the factor stays 1 and the force is 800; at 10 m/s it is 1.3 and gives 1040; at 20 m/s
// the product of 2080 is cut to 1500. Direction does not count, as the caller adds the sign.
float GameLayer::holdForce(float vx) {
    double force = kHoldForceBase * atLeastOne(std::fabs(vx) / 10 * kHoldForceSpeedGain);
    return static_cast<float>(std::trunc(std::min(force, kHoldForceCap)));
}

// Has no cap, unlike the force, and drops the fraction: 7 up to 10 m/s, 14 at 20 m/s, and 17
// rather than 17.5 at 25 m/s.
float GameLayer::holdImpulse(float vx) {
    return static_cast<float>(std::trunc(kHoldImpulseBase * atLeastOne(std::fabs(vx) / 10)));
}

// Gives 900 up to 10 m/s and 990 at 11 m/s, then stays at the cap of 1000 from about 11.1 m/s.
float GameLayer::tapForce(float vx) {
    return std::min(kTapForceCap, kTapForceBase * static_cast<float>(atLeastOne(std::fabs(vx) / 10)));
}

// A positive impulse spins the wheel counter-clockwise, so callers pair a push to the right with a
// negative impulse and a push to the left with a positive one. The impulse changes the spin at
// once, while the force waits for the next step.
void GameLayer::pushWheel(float force, float impulse) {
    b2Vec2 centre = rig_.wheel->GetWorldCenter();
    rig_.wheel->ApplyForce(b2Vec2(force, centre.y), centre, true);
    rig_.wheel->ApplyAngularImpulse(impulse, true);
}

void GameLayer::applyHeldButtons(float dt) {
    float vx = rig_.wheel->GetLinearVelocity().x;
    float force = holdForce(vx);
    float impulse = holdImpulse(vx);
    if (leftHeld_) {
        leftTimer_ += dt;
        // At 60 frames a second five frames add up to 0.083 s and fall short, so the push comes on
        // every sixth. The timer restarts from zero and the remainder is dropped.
        if (leftTimer_ >= kHoldIntervalSeconds) {
            leftTimer_ = 0;
            pushWheel(-force, impulse);
        }
    }
    if (rightHeld_) {
        rightTimer_ += dt;
        if (rightTimer_ >= kHoldIntervalSeconds) {
            rightTimer_ = 0;
            pushWheel(force, -impulse);
            bool torsoBehind = rig_.torso->GetPosition().x < rig_.wheel->GetPosition().x;
            // Rolling right faster than 10 m/s with the torso left of the wheel means the rider is
            // tipping backwards, so the torso gets an extra push forwards and up.
            if (rig_.wheel->GetLinearVelocity().x > kAssistSpeed && torsoBehind) {
                rig_.torso->ApplyForce(kForwardAssist, rig_.torso->GetWorldCenter(), true);
            }
        }
    }
}

void GameLayer::setViewpointCenter(Vec2 riderPosition) {
    // With the wheel at x = 500 the layer moves to -340, which shows the wheel at 160, the anchor.
    setPosition(-(wheelSprite_->x() - kCameraAnchor), y());
    // The ground travels with the rider, so the ride does not run off its end. Box2D refuses
    // SetTransform while it is stepping, so this has to stay outside the step and out of the
    // contact callback.
    rig_.ground->SetTransform(b2Vec2((riderPosition.x - kCameraAnchor) / kPtm, rig_.ground->GetPosition().y),
                              rig_.ground->GetAngle());
    float wheelAngle = wheelSprite_->rotation();
    // Adds up turning in both directions; onTapRightButton reads the total to choose between a
    // weak and a full push.
    if (lastWheelAngle_ != wheelAngle) {
        wheelTurnTotal_ += std::fabs(lastWheelAngle_ - wheelAngle);
        lastWheelAngle_ = wheelAngle;
    }
    followWithStrips();
}

// Three strips make an endless background: when the rider reaches the centre of one, the other two
// move to its sides. The flags mark the strip last centred on, so the move happens once per
// arrival. The member names do not follow the order on screen: after the right strip is reached,
// the row reads left, right, middle.
void GameLayer::followWithStrips() {
    BackgroundSprite* left = leftStrip_;
    BackgroundSprite* middle = middleStrip_;
    BackgroundSprite* right = rightStrip_;
    spoke::Rect riderBox = rider_->boundingBox();
    if (!middleStripOverRider_ && middle->getRect().intersects(riderBox) && middle->isCenterBg(rider_->x())) {
        middleStripOverRider_ = true;
        leftStripOverRider_ = rightStripOverRider_ = false;
        placeBeside(left, middle, -1);
        placeBeside(right, middle, +1);
    }
    if (!rightStripOverRider_ && right->getRect().intersects(riderBox) &&
        right->isCenterBg(wheelSprite_->x())) {
        rightStripOverRider_ = true;
        leftStripOverRider_ = middleStripOverRider_ = false;
        placeBeside(left, right, -1);
        placeBeside(middle, right, +1);
    }
    if (!leftStripOverRider_ && left->getRect().intersects(riderBox) && left->isCenterBg(wheelSprite_->x())) {
        leftStripOverRider_ = true;
        middleStripOverRider_ = rightStripOverRider_ = false;
        placeBeside(right, left, -1);
        placeBeside(middle, left, +1);
    }
}

void GameLayer::placeFrontHandCopy() {
    spoke::Sprite* hand = rider_->getFrontHand();
    frontHandCopy_->setPosition(rider_->nodeToParentTransform().apply(hand->position()));
    // The hand turns within the rider, so the copy, which hangs on the layer, needs both rotations
    // added.
    frontHandCopy_->setRotation(hand->rotation() + rider_->rotation());
}

// The hands are reset only on a change of stage, as a reset in every frame would keep restarting
// their sweep. Speeds between the ranges change nothing: a rider slowing from 36 to 30 m/s stays
// in the fast stage until 25.
void GameLayer::updateSpeedStage() {
    float speed = std::fabs(rig_.wheel->GetLinearVelocity().x);
    if (speed >= kFastMinSpeed && !speedStages_[kFastStage]) {
        rider_->resetVelocityTwoHands(kFastSweep);
        spoke::logDebug("change veloc mock %i", static_cast<int>(kFastMinSpeed));
        speedStages_.fill(false);
        speedStages_[kFastStage] = true;
    } else if (speed >= kMediumMinSpeed && speed <= kMediumMaxSpeed && !speedStages_[kMediumStage]) {
        rider_->resetVelocityTwoHands(kMediumSweep);
        spoke::logDebug("change veloc mock %i", static_cast<int>(kMediumMinSpeed));
        speedStages_.fill(false);
        speedStages_[kMediumStage] = true;
    } else if (!speedStages_[kSlowStage] && speed <= kSlowMaxSpeed) {
        spoke::logDebug("rebase");
        speedStages_[kSlowStage] = true;
        speedStages_[kMediumStage] = false;
        speedStages_[kFastStage] = false;
        rider_->resetVelocityTwoHands(kSlowSweep);
    }
}

void GameLayer::reportDistance() {
    Vec2 marker = nodeToParentTransform().apply(distanceMarker_->position());
    // Grows as the layer scrolls left. In a window 320 points wide the marker starts at 160; with
    // the layer at x = -50 it shows at 110, so 50 is reported. At 20 or less, or after rolling
    // back to the left, the scene is given 0.
    float ahead = kCameraAnchor - marker.x;
    GameScene* scene = GameScene::sharedGameScene();
    if (ahead > distanceThreshold_) {
        distance_ = std::fabs(ahead);
        if (scene) scene->updateScore(distance_);
    } else if (scene) {
        scene->updateScore(0);
    }
}

void GameLayer::gameStart() {
    scheduleEveryFrame();
    b2Vec2 centre = rig_.torso->GetWorldCenter();
    rig_.torso->ApplyForce(b2Vec2(kStartPushX, centre.y), centre, true);
    // Without this the first frame would count the difference from a stale angle as turning.
    lastWheelAngle_ = wheelSprite_->rotation();
    wheelTurnTotal_ = 0;
    SoundManager::getInstance()->playSound(kPistolSound);
    SoundManager::getInstance()->playSound(kCheerSound);
}

// Keeps a twentieth of the motion, so 8 m/s becomes 0.4. Wheel and torso are slowed together;
// braking the wheel alone would leave the torso's momentum to throw it over.
void GameLayer::brake() {
    for (b2Body* body : {rig_.wheel, rig_.torso}) {
        body->SetAngularVelocity(body->GetAngularVelocity() / kBrakeDivisor);
        b2Vec2 v = body->GetLinearVelocity();
        body->SetLinearVelocity(b2Vec2(v.x / kBrakeDivisor, v.y / kBrakeDivisor));
    }
}

void GameLayer::startBalanceOnce() {
    if (balanceStarted_) return;
    rider_->startBallance();
    balanceStarted_ = true;
}

void GameLayer::onTapLeftButton() {
    if (rig_.wheel->GetLinearVelocity().x > kBrakeSpeed) brake();
    leftHeld_ = true;
    // The speed is read again after the brake, so the force matches the slowed wheel and not the
    // speed it had before.
    pushWheel(-tapForce(rig_.wheel->GetLinearVelocity().x), kTapImpulse);
    startBalanceOnce();
}

void GameLayer::onTapRightButton() {
    if (rig_.wheel->GetLinearVelocity().x < -kBrakeSpeed) brake();
    rightHeld_ = true;
    float force = tapForce(rig_.wheel->GetLinearVelocity().x);
    float impulse = -kTapImpulse;
    // The limit starts at 0, so until the wheel has turned at all since the start a tap pushes
    // with 400 and 5 instead of at least 900 and 15. Written negated so that a total that is not a
    // number also counts as weak.
    if (!(wheelTurnTotal_ > weakPushLimit_)) {
        impulse = -kWeakTapImpulse;
        force = kWeakTapForce;
    }
    pushWheel(force, impulse);
    startBalanceOnce();
}

void GameLayer::changeTouchStatus(InputLayer::TouchStatus status) {
    spoke::logDebug("%s status:%d", __func__, static_cast<int>(status));
}

void GameLayer::changeTouchMoved(Vec2 delta) {
    spoke::logDebug("%s position:%f, %f", __func__, delta.x, delta.y);
}

void GameLayer::touchMoved(Vec2 position) {
    spoke::logDebug("%s position:%f, %f", __func__, position.x, position.y);
}

void GameLayer::touchBegan(Vec2 position) {
    if (leftButton_->boundingBox().contains(position)) {
        leftButton_->setColour(kPressedGrey);
        SoundManager::getInstance()->playSound(kPistolSound);
        onTapLeftButton();
    }
    if (rightButton_->boundingBox().contains(position)) {
        rightButton_->setColour(kPressedGrey);
        SoundManager::getInstance()->playSound(kPistolSound);
        onTapRightButton();
    }
}

void GameLayer::touchEnded(Vec2) {
    rightButton_->setColour(spoke::kWhite);
    // Clearing the timer makes the next hold wait its full interval; the tap itself has already
    // pushed by then.
    if (rightHeld_) {
        rightHeld_ = false;
        rightTimer_ = 0;
    }
    leftButton_->setColour(spoke::kWhite);
    if (leftHeld_) {
        leftHeld_ = false;
        leftTimer_ = 0;
    }
}

// Box2D calls this in the middle of Step, while the world is locked, so nothing reached from here
// may create, destroy or move bodies.
void GameLayer::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    std::int16_t groupA = a->GetFilterData().groupIndex;
    std::int16_t groupB = b->GetFilterData().groupIndex;
    // Box2D does not promise which fixture comes first, so both orders are tested, here and for
    // the tags below. The groups only sort out rider against ground; the tags then tell a fatal
    // part from a harmless one.
    bool riderOnGround = (groupA == kRiderGroup && groupB == kGroundGroup) ||
                         (groupA == kGroundGroup && groupB == kRiderGroup);
    if (!riderOnGround) return;
    spoke::Node* spriteA = spriteOf(a->GetBody());
    spoke::Node* spriteB = spriteOf(b->GetBody());
    if (!spriteA || !spriteB) return;
    int tagA = spriteA->tag(), tagB = spriteB->tag();
    if ((tagA == kGroundTag && endsTheRun(tagB)) || (tagB == kGroundTag && endsTheRun(tagA))) gameEnd();
}

// The names are made here too: a sound named by a long literal would be copied at each play.
spoke::Action* GameLayer::makeRunEndSounds() {
    // The crash sounds at once; the jingle and the cheer follow together 0.8 seconds later.
    return spoke::Sequence::create(
        {spoke::CallBack::create(
             [crash = std::string(kCrashSound)] { SoundManager::getInstance()->playSound(crash); }),
         spoke::Delay::create(kJingleDelaySeconds),
         spoke::CallBack::create([jingle = std::string(kGameOverJingle), cheer = std::string(kCheerSound)] {
             SoundManager::getInstance()->playSound(jingle);
             SoundManager::getInstance()->playSound(cheer);
         })});
}

void GameLayer::gameEnd() {
    // Once per run: a second fatal contact in the same step, or a fall after the player left
    // for the title, must not play the crash again.
    GameScene* scene = GameScene::sharedGameScene();
    // The layer has no flag of its own for this and relies on the scene's; built without a scene,
    // it runs the whole ending at each call.
    if (scene && scene->getIsGameOver()) return;
    // Stops the frames to come. When the call arrives from a contact, the update under way still
    // finishes its remaining steps.
    unscheduleEveryFrame();
    if (scene) scene->gameEnd(false);
    runAction(runEndSounds_.get());
    rider_->stopAllActionsPerson();
    frontHandCopy_->stopAllActions();
    rider_->getBackHand()->stopAllActions();
}
