/*
 * Builds the play screen's sprites, ties them to the Box2D bodies of a ride and keeps the two in
 * step while a run lasts. Building goes first: strips, buttons, rider and wheel, then the rig made
 * from those sprites, then the hands, which need both. gameStart schedules update, and from there
 * each frame steps the world, copies the bodies to the sprites and scrolls the layer after the
 * wheel. Touches reach the ride as taps and holds. A contact found during a step can lead to
 * gameEnd, which unschedules update.
 */
#include "Game/GameLayer.h"

#include "Game/ControlPad.h"
#include "Game/Object/BackgroundSprite.h"
#include "Game/Object/InputLayer.h"
#include "Game/Object/PersonSprite.h"
#include "Game/RiderRig.h"
#include "Utils/ScreenLook.h"
#include "Utils/SoundManager.h"
#include "action/Action.h"
#include "base/Log.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Sprite.h"

#include <box2d/box2d.h>
#include <cmath>
#include <string>

namespace {

using spoke::Vec2;

// Box2D works in metres and the sprites in points: a body at x = 5 m puts its sprite at 160
// points.
constexpr float kPtm = GameLayer::kPointsPerMetre;
constexpr float kDegreesPerRadian = 57.29578f;

const char* const kPistolSound = "SE_Pistol.mp3";
const char* const kCheerSound = "SE_Cheer.mp3";
const char* const kCrashSound = "SE_Crash.mp3";
const char* const kGameOverJingle = "Jingel_Gameover.mp3";
constexpr double kJingleDelaySeconds = 0.8;

// Sprite corrections of the sync, points and degrees.
constexpr float kRiderOffsetX = 5;
// Each turn is kept twice, here in degrees and below as a cosine and sine. Change both together,
// because syncSprites hands both forms to the sprite.
constexpr float kShinTurn = -30;
constexpr float kThighTurn = 30;
// Their cosines and sines: cos 30 degrees and sin 30 degrees.
constexpr float kThighTurnCosine = 0.866025404f, kThighTurnSine = 0.5f;
// The shin turns the other way by the same angle: cos(-30) equals cos 30, and sin(-30) is minus
// sin 30.
constexpr float kShinTurnCosine = kThighTurnCosine, kShinTurnSine = -kThighTurnSine;

// Adds a turn to one given by its cosine and sine.
void turnBy(float& cosine, float& sine, float extraCosine, float extraSine) {
    // The new cosine waits in c because the sine's line still needs the old one. An upright sprite
    // (1, 0) given the thigh's turn becomes (0.866, 0.5).
    const float c = cosine * extraCosine - sine * extraSine;
    sine = sine * extraCosine + cosine * extraSine;
    cosine = c;
}

// Hand-speed stages: wheel speeds (m/s) and sweep seconds.
enum SpeedStage { kSlowStage = 0, kMediumStage = 1, kFastStage = 2 };
// The stages leave gaps on purpose of the comparisons in updateSpeedStage: between 10 and 15 and
// between 25 and 35 no stage is entered, so a speed wavering around one limit does not restart the
// hands over and over.
constexpr float kSlowMaxSpeed = 10;
constexpr float kMediumMinSpeed = 15;
constexpr float kMediumMaxSpeed = 25;
constexpr float kFastMinSpeed = 35;
constexpr float kSlowSweep = 0.8f;
constexpr float kMediumSweep = 0.42f;
constexpr float kFastSweep = 0.26f;

// Neighbouring strips stand 0.99 of a width apart, so strips of equal width overlap by one
// hundredth and show no gap.
constexpr double kStripOverlap = 0.99;

// The user data must hold a spoke::Node pointer or zero, since the cast checks nothing. Zero comes
// back as null, which the callers test before use.
spoke::Node* spriteOf(b2Body* body) {
    return reinterpret_cast<spoke::Node*>(body->GetUserData().pointer);
}

// Side is -1 for left and +1 for right. Only x changes: beside a centre at 160 that is 320 wide,
// the right strip goes to 160 + 316.8 = 476.8. The strip's own y must be set beforehand.
void placeBeside(BackgroundSprite* strip, BackgroundSprite* centre, int side) {
    double width = centre->getRect().size.width;
    strip->setPosition(static_cast<float>(centre->x() + side * width * kStripOverlap), strip->y());
}

// A shin, a pedal or the wheel on the ground does not end the run.
bool endsTheRun(int tag) {
    return tag == GameLayer::kFrontThighTag || tag == GameLayer::kRiderTag || tag == GameLayer::kBackThighTag;
}

} // namespace

GameLayer* GameLayer::create(Ride& ride, spoke::Node& buttonHolder) {
    return spoke::makePooled(new GameLayer(), &GameLayer::initWithRide, ride, buttonHolder);
}

// Both are defaulted here, where Action.h is included; the header only forward-declares the Action
// that runEndSounds_ refers to.
GameLayer::GameLayer() = default;
GameLayer::~GameLayer() = default;

// The order matters: initResource uses ride_ and buttonHolder_, and createHands uses the rider and
// the bodies that initResource made. The layer keeps plain pointers to both arguments, so they
// must outlive its use of them.
bool GameLayer::initWithRide(Ride& ride, spoke::Node& buttonHolder) {
    if (!Node::init()) return false;
    ride_ = &ride;
    buttonHolder_ = &buttonHolder;
    setContentSize(spoke::SceneRunner::shared().windowSize());
    InputLayer* input = InputLayer::create(ride);
    addChild(input, kInputLayerTag, kInputLayerTag);
    input->setTouchEnabled(true);
    input->setTouchDelegate(this);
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
    // All three strips are made before the first is added, so a failure returns before any strip,
    // button or rider joins the layer.
    if (!middle || !left || !right) {
        spoke::log("GameLayer: a background strip could not be built");
        return false;
    }
    middle->setPosition(width / 2, height / 2);
    middle->setVisible(true);
    addChild(middle, kMiddleStripTag, kMiddleStripTag);
    // The side strips take the middle's position first because placeBeside leaves y alone.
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
    // With no strip marked as the rider's, the first followWithStrips may pick whichever strip the
    // rider is over.
    middleStripOverRider_ = leftStripOverRider_ = rightStripOverRider_ = false;

    createButtons(width, height);

    rider_ = PersonSprite::create();
    // These are the same sweeps updateSpeedStage later passes to resetVelocityTwoHands; a new
    // stage's sweep belongs in this list too.
    for (float sweep : {kSlowSweep, kMediumSweep, kFastSweep})
        rider_->prepareSweeps(sweep);
    addChild(rider_, kRiderTag, kRiderTag);
    rider_->setPosition(width / 2, 0.6f * height);
    rider_->setVisible(true);

    wheelSprite_ = spoke::Sprite::createWithFrameName("main_player_6.png");
    wheelSprite_->setVisible(true);
    addChild(wheelSprite_, kWheelTag, kWheelTag);
    spoke::Size wheelSize = wheelSprite_->contentSize();
    // The cranks are children of the wheel, so they turn with it. Both are pinned at its middle,
    // one by its right edge and the other by its left, and so they point in opposite directions.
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

    // The world keeps a bare pointer to its listener, so this layer must exist whenever the world
    // is stepped.
    ride_->world().SetContactListener(this);
    // The rider and wheel sprites must exist by now, as the rig is built from them. From here on
    // the layer reaches its bodies through ride_->rig().
    ride_->setRig(buildRiderRig(ride_->world(), *this, *rider_, *wheelSprite_, width, height));
    return true;
}

void GameLayer::createButtons(float width, float height) {
    ControlPad pad = makeControlPad(*buttonHolder_, width, height);
    leftButton_ = pad.left;
    rightButton_ = pad.right;
    // The raise goes into the layer's y, which setViewpointCenter keeps while it scrolls x. A
    // raise of -20 lowers the layer by 20 points for good.
    if (pad.layerRaise != 0) setPosition(x(), y() + pad.layerRaise);
}

void GameLayer::createHands() {
    distance_ = 0;
    speedStages_.fill(false);
    // The run begins in the slow stage, so updateSpeedStage leaves the hands alone until the wheel
    // reaches another stage.
    speedStages_[kSlowStage] = true;

    spoke::Size window = spoke::SceneRunner::shared().windowSize();
    // The marker has no picture. It stays put in the layer, so its place in the parent shows how
    // far the layer has scrolled; reportDistance reads it that way.
    distanceMarker_ = spoke::Sprite::create();
    distanceMarker_->setPosition(window.width / 2, window.height / 2);
    addChild(distanceMarker_);
    distanceThreshold_ = 20;

    spoke::Sprite* hand = rider_->getFrontHand();
    hand->setZOrder(kFrontHandCopyTag);
    balanceStarted_ = false;

    // The rider is drawn at order 14, below the front leg's parts at 15 to 17, and its own hand
    // with it. This copy is a child of the layer at 18, which brings the hand in front of the leg.
    // It must therefore be moved by hand each frame.
    frontHandCopy_ = spoke::Sprite::createWithFrameName("main_player_12.png");
    frontHandCopy_->setAnchorPoint(hand->anchorPoint());
    frontHandCopy_->setPosition(rider_->nodeToParentTransform().apply(hand->position()));
    frontHandCopy_->setRotation(0);
    addChild(frontHandCopy_, kFrontHandCopyTag, kFrontHandCopyTag);

    // Puts the sprites where their bodies start, since update does not run before gameStart.
    for (b2Body* body = ride_->world().GetBodyList(); body; body = body->GetNext()) {
        if (spoke::Node* sprite = spriteOf(body)) {
            sprite->setPosition(body->GetPosition().x * kPtm, body->GetPosition().y * kPtm);
        }
    }
}

InputLayer* GameLayer::getInputLayer() const {
    // The cast is unchecked, so no other child may carry this tag.
    return static_cast<InputLayer*>(childByTag(kInputLayerTag));
}

// The order is part of the result. Sprites are synced after the step, and leanRider then replaces
// the rotation the sync gave the rider. Held buttons act after ClearForces, so a force they add
// would last into the next step. The camera reads the synced wheel, the hand copy reads the leaned
// rider, and the distance reads the scrolled layer. If the step ends the run, the rest of this
// frame still runs.
void GameLayer::update(float dt) {
    ride_->step(dt);
    syncSprites();
    ride_->world().ClearForces();
    leanRider();
    ride_->applyHeldButtons(dt);
    setViewpointCenter(rider_->position());
    placeFrontHandCopy();
    updateSpeedStage();
    reportDistance();
}

void GameLayer::syncSprites() {
    for (b2Body* body = ride_->world().GetBodyList(); body; body = body->GetNext()) {
        spoke::Node* sprite = spriteOf(body);
        if (!sprite) continue;
        Vec2 position(body->GetPosition().x * kPtm, body->GetPosition().y * kPtm);
        int tag = sprite->tag();
        if (tag == kRiderTag) position.x += kRiderOffsetX;
        // Box2D measures radians counter-clockwise and the sprite degrees clockwise, so 0.5
        // radians becomes about -28.6 degrees.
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
        sprite->setRotation(rotation, cosine, sine);
    }
}

void GameLayer::leanRider() {
    const RiderRig& rig = ride_->rig();
    b2Vec2 d = rig.torso->GetPosition() - rig.wheel->GetPosition();
    // A torso straight above the wheel gives 90 degrees from atan2, hence a lean of -90 + 90 = 0.
    // One metre up and one to the right gives 45, a lean of 45 to the right; one to the left gives
    // 135, a lean of -45.
    float lean = std::atan2(d.y, d.x) * -kDegreesPerRadian + 90;
    // Turned clockwise from upright to the line from the wheel to the torso: its cosine and
    // sine are that line's rise and run. Where the two meet, the line is read as atan2 reads
    // it, pointing right: a quarter turn.
    const float length = d.Length();
    const float cosine = length > 0 ? d.y / length : 0, sine = length > 0 ? d.x / length : 1;
    rider_->setRotation(lean, cosine, sine);
    // The pedals take the rider's lean instead of the wheel's turn.
    rig.frontPedalSprite->setRotation(lean, cosine, sine);
    rig.backPedalSprite->setRotation(lean, cosine, sine);
}

void GameLayer::setViewpointCenter(Vec2 riderPosition) {
    // Cancels the wheel's own x: at 500 the layer moves to -340, and the wheel shows at 160.
    setPosition(-(wheelSprite_->x() - kCameraAnchor), y());
    b2Body* ground = ride_->rig().ground;
    // Carries the ground body along below the rider, changing only its x, so the rider does not
    // run off its end. A rider at 500 points puts it at (500 - 160) / 32 = 10.625 m.
    ground->SetTransform(b2Vec2((riderPosition.x - kCameraAnchor) / kPtm, ground->GetPosition().y),
                         ground->GetAngle());
    float wheelAngle = wheelSprite_->rotation();
    if (lastWheelAngle_ != wheelAngle) {
        // Adds up the turning in both directions: from 10 to 25 degrees and back counts 30.
        // onTapRightButton passes this total to the ride.
        wheelTurnTotal_ += std::fabs(lastWheelAngle_ - wheelAngle);
        lastWheelAngle_ = wheelAngle;
    }
    followWithStrips();
}

// Three strips make an endless background. When the rider comes to the centre of a strip, that
// strip is marked and the other two are set on either side of it. With strips 320 wide and the
// right one at 476.8, reaching it moves the left strip to 160 and the middle one to 793.6. The
// mark keeps this from being repeated every frame while the rider stays there.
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
    // The copy is not the rider's child, so the rider's turn is added here: a hand at 20 degrees
    // on a rider at 5 shows at 25.
    frontHandCopy_->setRotation(hand->rotation() + rider_->rotation());
}

// Works on speed alone, in either direction, and touches the hands only when the stage changes.
// From slow, 17 enters medium, 30 changes nothing and 36 enters fast; slowing down, 28 stays fast,
// 24 returns to medium, 12 stays medium and 9 returns to slow.
void GameLayer::updateSpeedStage() {
    float speed = std::fabs(ride_->wheelSpeed());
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
    // In a window 320 points wide the marker sits at 160. With the layer scrolled to -100 it
    // appears at 60, so 100 points are reported. Up to the threshold of 20, or when rolled back
    // behind it, the ride is told 0, while distance_ keeps its last value.
    float ahead = kCameraAnchor - marker.x;
    if (ahead > distanceThreshold_) {
        distance_ = std::fabs(ahead);
        ride_->reportDistance(distance_);
    } else {
        ride_->reportDistance(0);
    }
}

void GameLayer::gameStart() {
    scheduleEveryFrame();
    ride_->pushOff();
    // Starts the count from the wheel's present angle, so the first frame adds only what the wheel
    // turns in it.
    lastWheelAngle_ = wheelSprite_->rotation();
    wheelTurnTotal_ = 0;
    SoundManager::getInstance()->playSound(kPistolSound);
    SoundManager::getInstance()->playSound(kCheerSound);
}

void GameLayer::startBalanceOnce() {
    // Later taps must not start the balancing again; only createHands clears the flag.
    if (balanceStarted_) return;
    rider_->startBallance();
    balanceStarted_ = true;
}

void GameLayer::onTapLeftButton() {
    ride_->tapLeft();
    startBalanceOnce();
}

void GameLayer::onTapRightButton() {
    ride_->tapRight(wheelTurnTotal_);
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
    // The box is in the coordinates of the buttons' holder, not of the scrolling layer, so the
    // position must be too. The two buttons are tested independently.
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
    leftButton_->setColour(spoke::kWhite);
    ride_->releaseButtons();
}

// Box2D calls this in the middle of a step, while the world is locked: nothing reached from here
// may create, destroy or reposition a body.
void GameLayer::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    std::int16_t groupA = a->GetFilterData().groupIndex;
    std::int16_t groupB = b->GetFilterData().groupIndex;
    // Box2D promises no order for the two fixtures, so both arrangements are tested, here by group
    // and below by tag.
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
    // The crash sounds at once, the jingle and the cheer together 0.8 seconds later. The callbacks
    // hold only their own strings and no pointer to the layer.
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
    if (ride_->isOver()) return;
    // With update unscheduled the layer steps the world no further, so the bodies stay as the fall
    // left them.
    unscheduleEveryFrame();
    ride_->fall();
    runAction(runEndSounds_.get());
    rider_->stopAllActionsPerson();
    frontHandCopy_->stopAllActions();
    rider_->getBackHand()->stopAllActions();
}
