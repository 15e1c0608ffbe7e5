#include "Game/GameLayer.h"

#include "Game/GameScene.h"
#include "Game/Object/BackgroundSprite.h"
#include "Game/Object/InputLayer.h"
#include "Game/Object/PersonSprite.h"
#include "Utils/GameViewHelper.h"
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

constexpr float kPtm = GameLayer::kPointsPerMetre;
constexpr float kStepSeconds = 1.0f / 60;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 1;
constexpr float kDegreesPerRadian = 57.29578f;

constexpr int kButtonTag = GameScene::kControlButtonTag;
constexpr spoke::Rgb kPressedTint{166, 166, 166};
const char* const kPistolSound = "SE_Pistol.mp3";
const char* const kCheerSound = "SE_Cheer.mp3";
const char* const kCrashSound = "SE_Crash.mp3";
const char* const kGameOverJingle = "Jingel_Gameover.mp3";
constexpr double kJingleDelaySeconds = 0.8;

// Filter groups: rider parts never collide with each other, only with the ground.
constexpr int16 kRiderGroup = -1;
constexpr int16 kGroundGroup = -2;

// Rig geometry, metres unless named in points.
constexpr float kPedalHalfWidth = 0.28125f;
constexpr float kPedalHalfHeight = 0.125f;
constexpr float kLimbHalfWidth = 0.15625f;
constexpr float kShinHalfLengthPoints = 30;
constexpr float kFrontThighHalfLengthPoints = 40;
constexpr float kBackThighHalfLengthPoints = 35;
constexpr double kPedalOffsetOfRiderWidth = 0.36;
constexpr float kShinAbovePedal = 0.78125f;
constexpr float kBackPedalRaise = 0.25f;
const b2Vec2 kFrontCrank(0.75f, 0);
const b2Vec2 kBackCrank(-0.75f, 0.1f);
const b2Vec2 kShinPedalAnchor(0, -1.0f);
const b2Vec2 kHipOnTorso(-0.3f, -0.2f);
const b2Vec2 kHipOnThigh(0, 1.0f);
const b2Vec2 kKneeOnThigh(0, -1.1f);
const b2Vec2 kKneeOnShin(0, 1.1f);
constexpr float kFrontShinAngle = -b2_pi / 4;
constexpr float kFrontThighAngle = b2_pi / 2;
constexpr float kBackShinAngle = -1.13446f;
constexpr float kBackThighAngle = 0.872665f;
constexpr float kAspectOfTallScreens = 1.775f;

// Sprite corrections of the sync, points and degrees.
constexpr float kRiderOffsetX = 5;
constexpr float kShinTurn = -30;
constexpr float kThighTurn = 30;

// Controls.
constexpr double kHoldIntervalSeconds = 0.085;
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
constexpr float kSlowMaxSpeed = 10;
constexpr float kMediumMinSpeed = 15;
constexpr float kMediumMaxSpeed = 25;
constexpr float kFastMinSpeed = 35;
constexpr float kSlowSweep = 0.8f;
constexpr float kMediumSweep = 0.42f;
constexpr float kFastSweep = 0.26f;

constexpr double kStripOverlap = 0.99;

// 1 when the value is 1 or less, or not a number.
double atLeastOne(double value) {
    return value > 1 ? value : 1;
}

spoke::Node* spriteOf(b2Body* body) {
    return reinterpret_cast<spoke::Node*>(body->GetUserData().pointer);
}

b2Fixture* addFixture(b2Body* body, const b2Shape& shape, float density, float friction, float restitution,
                      int16 group) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    def.friction = friction;
    def.restitution = restitution;
    def.filter.groupIndex = group;
    return body->CreateFixture(&def);
}

b2PolygonShape box(float halfWidth, float halfHeight) {
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight);
    return shape;
}

// A pedal carries 1 kg and no rotational inertia whatever its fixture's density, as the rig
// was tuned with; left massless it would hold the wheel up in the air.
void givePedalMass(b2Body* pedal) {
    b2MassData mass;
    mass.mass = 1;
    mass.center.SetZero();
    mass.I = 0;
    pedal->SetMassData(&mass);
}

void turn(b2Body* body, float angle) {
    body->SetTransform(body->GetPosition(), angle);
}

b2RevoluteJointDef hinge(b2Body* a, b2Body* b, b2Vec2 anchorA, b2Vec2 anchorB) {
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = anchorA;
    def.localAnchorB = anchorB;
    def.collideConnected = false;
    def.enableMotor = true;
    def.motorSpeed = 0;
    def.maxMotorTorque = 0;
    return def;
}

void placeBeside(BackgroundSprite* strip, BackgroundSprite* centre, int side) {
    double width = centre->getRect().size.width;
    strip->setPosition(static_cast<float>(centre->x() + side * width * kStripOverlap), strip->y());
}

bool endsTheRun(int tag) {
    return tag == GameLayer::kFrontThighTag || tag == GameLayer::kRiderTag || tag == GameLayer::kBackThighTag;
}

} // namespace

GameLayer* GameLayer::create() {
    return spoke::makePooled(new GameLayer(), &GameLayer::init);
}

GameLayer::GameLayer() = default;
GameLayer::~GameLayer() = default;

bool GameLayer::init() {
    if (!Node::init()) return false;
    setContentSize(spoke::SceneRunner::shared().windowSize());
    InputLayer* input = InputLayer::create();
    addChild(input, kInputLayerTag, kInputLayerTag);
    input->setTouchEnabled(true);
    input->setTouchDelegate(this);
    initResource();
    createHands();
    runEndSounds_ = makeRunEndSounds();
    return true;
}

void GameLayer::initResource() {
    spoke::Size visible = spoke::SceneRunner::shared().view()->visibleSize();
    float width = visible.width, height = visible.height;

    auto* middle = BackgroundSprite::create(2);
    middle->setPosition(width / 2, height / 2);
    middle->setVisible(true);
    addChild(middle, kMiddleStripTag, kMiddleStripTag);
    auto* left = BackgroundSprite::create(BackgroundSprite::kSideDecoratedKind);
    left->setPosition(middle->position());
    placeBeside(left, middle, -1);
    left->setVisible(true);
    addChild(left, kLeftStripTag, kLeftStripTag);
    auto* right = BackgroundSprite::create(BackgroundSprite::kSideDecoratedKind);
    right->setPosition(middle->position());
    placeBeside(right, middle, +1);
    right->setVisible(true);
    addChild(right, kRightStripTag, kRightStripTag);
    middleStripOverRider_ = leftStripOverRider_ = rightStripOverRider_ = false;

    createButtons(width, height);

    rider_ = PersonSprite::create();
    for (float sweep : {kSlowSweep, kMediumSweep, kFastSweep})
        rider_->prepareSweeps(sweep);
    addChild(rider_, kRiderTag, kRiderTag);
    rider_->setPosition(width / 2, 0.6f * height);
    rider_->setVisible(true);

    wheelSprite_ = addPartSprite("main_player_6.png", kWheelTag);
    spoke::Size wheelSize = wheelSprite_->contentSize();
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

    createWorld();
    createRig(width, height);
}

void GameLayer::createButtons(float width, float height) {
    Vec2 scale = GameViewHelper::getBGScaleRate();
    leftButton_ = spoke::Sprite::createWithFrameName("main_btn_l.png");
    float leftWidth = leftButton_->contentSize().width;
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

    spoke::Size frame = spoke::SceneRunner::shared().view()->frameSize();
    bool iPad = spoke::targetPlatform() == spoke::Platform::IPad;
    for (spoke::Sprite* button : {leftButton_, rightButton_}) {
        if (frame.height == 960) {
            button->setScale(0.9f);
            button->setPosition(button->x(), button->y() + 11);
        }
        if (iPad) {
            button->setScale(0.8f);
            button->setPosition(button->x(), button->y() - 11);
        }
        if (frame.height == 1136) button->setScale(0.95f);
    }
    if (iPad && frame.height == 1024) setPosition(x(), y() - 20);
}

void GameLayer::createWorld() {
    world_ = std::make_unique<b2World>(b2Vec2(0, -9.8f));
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
    world_->SetContactListener(this);
}

b2Body* GameLayer::createBody(bool dynamic, float xMetres, float yMetres, spoke::Node* sprite) {
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(xMetres, yMetres);
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    return world_->CreateBody(&def);
}

spoke::Sprite* GameLayer::addPartSprite(const char* frame, int tag) {
    auto* sprite = spoke::Sprite::createWithFrameName(frame);
    sprite->setVisible(true);
    addChild(sprite, tag, tag);
    return sprite;
}

void GameLayer::step() {
    world_->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
}

void GameLayer::createRig(float width, float height) {
    auto* groundMarker = spoke::Sprite::create();
    addChild(groundMarker, kGroundTag, kGroundTag);
    groundBody_ = createBody(false, width / 2 / kPtm, height / 2 / kPtm, groundMarker);
    b2PolygonShape ground;
    ground.SetAsBox(5 * width / kPtm, 0, b2Vec2(0, -0.18f * height / kPtm), 0);
    addFixture(groundBody_, ground, 0, 0.2f, 0, kGroundGroup);

    float s = GameViewHelper::getBGScaleRate().y;
    spoke::Size frame = spoke::SceneRunner::shared().view()->frameSize();
    if (s <= 1) {
        s = static_cast<float>(2.4 - s);
    } else {
        float aspect = frame.height / frame.width;
        if (aspect < kAspectOfTallScreens)
            s = static_cast<float>(s + std::fabs(kAspectOfTallScreens - aspect) + 0.05);
    }
    verticalFactor_ = s;

    torsoBody_ = createBody(true, 0.5f * width / kPtm, static_cast<float>(0.57 * s * height / kPtm), rider_);
    b2PolygonShape torso;
    const b2Vec2 torsoCorners[4] = {{-0.5f, 0.8f}, {-0.5f, 0}, {0.5f, 0}, {0.5f, 0.8f}};
    torso.Set(torsoCorners, 4);
    addFixture(torsoBody_, torso, 6.0f, 0.8f, 0, kRiderGroup);

    wheelBody_ =
        createBody(true, 0.5f * width / kPtm, static_cast<float>(0.41 * s * height / kPtm), wheelSprite_);
    wheelBody_->SetAngularDamping(0.2f);
    wheelBody_->SetLinearDamping(0.4f);
    b2CircleShape wheel;
    wheel.m_radius = wheelSprite_->contentSize().width / 2 / kPtm;
    addFixture(wheelBody_, wheel, 1.0f, 0, 0.01f, kRiderGroup);

    b2RevoluteJointDef axle;
    axle.Initialize(torsoBody_, wheelBody_, wheelBody_->GetWorldCenter());
    axleJoint_ = static_cast<b2RevoluteJoint*>(world_->CreateJoint(&axle));

    float pedalOffset = static_cast<float>(rider_->contentSize().width * kPedalOffsetOfRiderWidth / kPtm);
    const b2PolygonShape pedal = box(kPedalHalfWidth, kPedalHalfHeight);
    const b2PolygonShape shin = box(kLimbHalfWidth, kShinHalfLengthPoints * s / kPtm);

    frontPedalSprite_ = addPartSprite("main_player_4.png", kFrontPedalTag);
    b2Vec2 hub = wheelBody_->GetPosition();
    b2Body* frontPedal = createBody(true, hub.x + pedalOffset, hub.y, frontPedalSprite_);
    addFixture(frontPedal, pedal, 0, 0.2f, 0, kRiderGroup);
    givePedalMass(frontPedal);
    b2RevoluteJointDef frontCrank;
    frontCrank.Initialize(frontPedal, wheelBody_, wheelBody_->GetWorldPoint(kFrontCrank));
    frontPedalJoint_ = world_->CreateJoint(&frontCrank);

    b2Body* frontShin = createBody(true, frontPedal->GetPosition().x, hub.y + kShinAbovePedal,
                                   addPartSprite("main_player_10.png", kFrontShinTag));
    addFixture(frontShin, shin, 1.0f, b2FixtureDef().friction, 0, kRiderGroup);
    b2RevoluteJointDef frontAnkle;
    frontAnkle.Initialize(frontPedal, frontShin, frontPedal->GetWorldCenter());
    frontAnkle.localAnchorB = kShinPedalAnchor;
    world_->CreateJoint(&frontAnkle);
    turn(frontShin, kFrontShinAngle);

    b2Body* frontThigh = createBody(true, 0.5f * width / kPtm, 0.6f * height / kPtm,
                                    addPartSprite("main_player_9.png", kFrontThighTag));
    addFixture(frontThigh, box(kLimbHalfWidth, kFrontThighHalfLengthPoints * s / kPtm), 1.0f,
               b2FixtureDef().friction, 0, kRiderGroup);
    b2RevoluteJointDef frontHip = hinge(torsoBody_, frontThigh, kHipOnTorso, kHipOnThigh);
    world_->CreateJoint(&frontHip);
    turn(frontThigh, kFrontThighAngle);
    step();

    b2RevoluteJointDef frontKnee = hinge(frontThigh, frontShin, kKneeOnThigh, kKneeOnShin);
    world_->CreateJoint(&frontKnee);
    step();

    backPedalSprite_ = addPartSprite("main_player_11.png", kBackPedalTag);
    hub = wheelBody_->GetPosition();
    b2Body* backPedal = createBody(true, hub.x - pedalOffset, hub.y + kBackPedalRaise, backPedalSprite_);
    addFixture(backPedal, pedal, 0, 0.2f, 0, kRiderGroup);
    givePedalMass(backPedal);
    b2RevoluteJointDef backCrank;
    backCrank.Initialize(backPedal, wheelBody_, wheelBody_->GetWorldPoint(kBackCrank));
    backPedalJoint_ = world_->CreateJoint(&backCrank);

    b2Body* backShin = createBody(true, backPedal->GetPosition().x, hub.y + kShinAbovePedal,
                                  addPartSprite("main_player_10.png", kBackShinTag));
    addFixture(backShin, shin, 1.0f, b2FixtureDef().friction, 0, kRiderGroup);
    b2RevoluteJointDef backAnkle;
    backAnkle.Initialize(backPedal, backShin, backPedal->GetWorldCenter());
    backAnkle.localAnchorB = kShinPedalAnchor;
    world_->CreateJoint(&backAnkle);
    turn(backShin, kBackShinAngle);
    step();

    b2Body* backThigh = createBody(true, 0.5f * width / kPtm, 0.6f * height / kPtm,
                                   addPartSprite("main_player_9.png", kBackThighTag));
    addFixture(backThigh, box(kLimbHalfWidth, kBackThighHalfLengthPoints * s / kPtm), 1.0f,
               b2FixtureDef().friction, 0, kRiderGroup);
    b2RevoluteJointDef backHip = hinge(torsoBody_, backThigh, kHipOnTorso, kHipOnThigh);
    world_->CreateJoint(&backHip);
    turn(backThigh, kBackThighAngle);
    step();

    b2RevoluteJointDef backKnee = hinge(backThigh, backShin, kKneeOnThigh, kKneeOnShin);
    world_->CreateJoint(&backKnee);
    step();
}

void GameLayer::createHands() {
    distance_ = 0;
    speedStages_.fill(false);
    speedStages_[kSlowStage] = true;
    rightTimer_ = leftTimer_ = 0;
    rightHeld_ = leftHeld_ = false;

    spoke::Size window = spoke::SceneRunner::shared().windowSize();
    distanceMarker_ = spoke::Sprite::create();
    distanceMarker_->setPosition(window.width / 2, window.height / 2);
    addChild(distanceMarker_);
    distanceThreshold_ = 20;

    spoke::Sprite* hand = rider_->getFrontHand();
    hand->setZOrder(kFrontHandCopyTag);
    balanceStarted_ = false;

    frontHandCopy_ = spoke::Sprite::createWithFrameName("main_player_12.png");
    frontHandCopy_->setAnchorPoint(hand->anchorPoint());
    frontHandCopy_->setPosition(rider_->nodeToParentTransform().apply(hand->position()));
    frontHandCopy_->setRotation(0);
    addChild(frontHandCopy_, kFrontHandCopyTag, kFrontHandCopyTag);

    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (spoke::Node* sprite = spriteOf(body)) {
            sprite->setPosition(body->GetPosition().x * kPtm, body->GetPosition().y * kPtm);
        }
    }
}

InputLayer* GameLayer::getInputLayer() const {
    return static_cast<InputLayer*>(childByTag(kInputLayerTag));
}

void GameLayer::draw(spoke::DrawList&, const spoke::Transform&) {}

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
        if (tag == kFrontShinTag || tag == kBackShinTag) rotation += kShinTurn;
        if (tag == kFrontThighTag || tag == kBackThighTag) rotation += kThighTurn;
        sprite->setPosition(position);
        sprite->setRotation(rotation);
    }
}

void GameLayer::leanRider() {
    b2Vec2 d = torsoBody_->GetPosition() - wheelBody_->GetPosition();
    float lean = std::atan2(d.y, d.x) * -kDegreesPerRadian + 90;
    rider_->setRotation(lean);
    frontPedalSprite_->setRotation(lean);
    backPedalSprite_->setRotation(lean);
}

float GameLayer::holdForce(float vx) {
    double force = kHoldForceBase * atLeastOne(std::fabs(vx) / 10 * kHoldForceSpeedGain);
    return static_cast<float>(std::trunc(std::min(force, kHoldForceCap)));
}

float GameLayer::holdImpulse(float vx) {
    return static_cast<float>(std::trunc(kHoldImpulseBase * atLeastOne(std::fabs(vx) / 10)));
}

float GameLayer::tapForce(float vx) {
    return std::min(kTapForceCap, kTapForceBase * static_cast<float>(atLeastOne(std::fabs(vx) / 10)));
}

void GameLayer::pushWheel(float force, float impulse) {
    b2Vec2 centre = wheelBody_->GetWorldCenter();
    wheelBody_->ApplyForce(b2Vec2(force, centre.y), centre, true);
    wheelBody_->ApplyAngularImpulse(impulse, true);
}

void GameLayer::applyHeldButtons(float dt) {
    float vx = wheelBody_->GetLinearVelocity().x;
    float force = holdForce(vx);
    float impulse = holdImpulse(vx);
    if (leftHeld_) {
        leftTimer_ += dt;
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
            bool torsoBehind = torsoBody_->GetPosition().x < wheelBody_->GetPosition().x;
            if (wheelBody_->GetLinearVelocity().x > kAssistSpeed && torsoBehind) {
                torsoBody_->ApplyForce(kForwardAssist, torsoBody_->GetWorldCenter(), true);
            }
        }
    }
}

void GameLayer::setViewpointCenter(Vec2 riderPosition) {
    setPosition(-(wheelSprite_->x() - kCameraAnchor), y());
    groundBody_->SetTransform(b2Vec2((riderPosition.x - kCameraAnchor) / kPtm, groundBody_->GetPosition().y),
                              groundBody_->GetAngle());
    float wheelAngle = wheelSprite_->rotation();
    if (lastWheelAngle_ != wheelAngle) {
        wheelTurnTotal_ += std::fabs(lastWheelAngle_ - wheelAngle);
        lastWheelAngle_ = wheelAngle;
    }
    followWithStrips();
}

void GameLayer::followWithStrips() {
    auto* left = static_cast<BackgroundSprite*>(childByTag(kLeftStripTag));
    auto* middle = static_cast<BackgroundSprite*>(childByTag(kMiddleStripTag));
    auto* right = static_cast<BackgroundSprite*>(childByTag(kRightStripTag));
    spoke::Rect riderBox = rider_->boundingBox();
    if (middle->getRect().intersects(riderBox) && middle->isCenterBg(rider_->x()) && !middleStripOverRider_) {
        middleStripOverRider_ = true;
        leftStripOverRider_ = rightStripOverRider_ = false;
        placeBeside(left, middle, -1);
        placeBeside(right, middle, +1);
    }
    if (right->getRect().intersects(riderBox) && right->isCenterBg(wheelSprite_->x()) &&
        !rightStripOverRider_) {
        rightStripOverRider_ = true;
        leftStripOverRider_ = middleStripOverRider_ = false;
        placeBeside(left, right, -1);
        placeBeside(middle, right, +1);
    }
    if (left->getRect().intersects(riderBox) && left->isCenterBg(wheelSprite_->x()) && !leftStripOverRider_) {
        leftStripOverRider_ = true;
        middleStripOverRider_ = rightStripOverRider_ = false;
        placeBeside(right, left, -1);
        placeBeside(middle, left, +1);
    }
}

void GameLayer::placeFrontHandCopy() {
    spoke::Sprite* hand = rider_->getFrontHand();
    frontHandCopy_->setPosition(rider_->nodeToParentTransform().apply(hand->position()));
    frontHandCopy_->setRotation(hand->rotation() + rider_->rotation());
}

void GameLayer::updateSpeedStage() {
    float speed = std::fabs(wheelBody_->GetLinearVelocity().x);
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
    b2Vec2 centre = torsoBody_->GetWorldCenter();
    torsoBody_->ApplyForce(b2Vec2(kStartPushX, centre.y), centre, true);
    lastWheelAngle_ = wheelSprite_->rotation();
    wheelTurnTotal_ = 0;
    SoundManager::getInstance()->playSound(kPistolSound);
    SoundManager::getInstance()->playSound(kCheerSound);
}

void GameLayer::brake() {
    for (b2Body* body : {wheelBody_, torsoBody_}) {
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
    if (wheelBody_->GetLinearVelocity().x > kBrakeSpeed) brake();
    leftHeld_ = true;
    pushWheel(-tapForce(wheelBody_->GetLinearVelocity().x), kTapImpulse);
    startBalanceOnce();
}

void GameLayer::onTapRightButton() {
    if (wheelBody_->GetLinearVelocity().x < -kBrakeSpeed) brake();
    rightHeld_ = true;
    float force = tapForce(wheelBody_->GetLinearVelocity().x);
    float impulse = -kTapImpulse;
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
        leftButton_->setColour(kPressedTint);
        SoundManager::getInstance()->playSound(kPistolSound);
        onTapLeftButton();
    }
    if (rightButton_->boundingBox().contains(position)) {
        rightButton_->setColour(kPressedTint);
        SoundManager::getInstance()->playSound(kPistolSound);
        onTapRightButton();
    }
}

void GameLayer::touchEnded(Vec2) {
    rightButton_->setColour(spoke::kWhite);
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

void GameLayer::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    int16 groupA = a->GetFilterData().groupIndex;
    int16 groupB = b->GetFilterData().groupIndex;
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
    if (scene && scene->getIsGameOver()) return;
    unscheduleEveryFrame();
    if (scene) scene->gameEnd(false);
    runAction(runEndSounds_.get());
    rider_->stopAllActionsPerson();
    frontHandCopy_->stopAllActions();
    rider_->getBackHand()->stopAllActions();
}
