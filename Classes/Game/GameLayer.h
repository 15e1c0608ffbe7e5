#pragma once
#include "Game/Object/TouchDelegate.h"
#include "base/Ref.h"
#include "scene/Node.h"

#include <array>
#include <box2d/b2_world_callbacks.h>
#include <memory>

class b2Body;
class b2Joint;
class b2RevoluteJoint;
class b2World;
class InputLayer;
class PersonSprite;

namespace spoke {
class Action;
class Sprite;
} // namespace spoke

// The play layer: the Box2D world with the rider on the unicycle, the ground, the background
// strips and the two control buttons. Every frame of a run it steps the world, moves the
// sprites to their bodies, pushes the wheel for a held button, follows the wheel with the
// camera and reports the distance; the run ends when the torso or a thigh touches the ground.
class GameLayer : public spoke::Node, public TouchDelegate, public b2ContactListener {
  public:
    // Tags (equal to z-orders) of the layer's children; bodies are recognised by them.
    static constexpr int kLeftStripTag = 1;
    static constexpr int kMiddleStripTag = 2;
    static constexpr int kRightStripTag = 3;
    static constexpr int kGroundTag = 8;
    static constexpr int kBackThighTag = 10;
    static constexpr int kBackShinTag = 11;
    static constexpr int kBackPedalTag = 12;
    static constexpr int kWheelTag = 13;
    static constexpr int kRiderTag = 14;
    static constexpr int kFrontThighTag = 15;
    static constexpr int kFrontShinTag = 16;
    static constexpr int kFrontPedalTag = 17;
    static constexpr int kFrontHandCopyTag = 18;
    static constexpr int kInputLayerTag = 19;
    // Tag of the wheel's first crank, a child of the wheel sprite.
    static constexpr int kCrankTag = 6;
    static constexpr float kPointsPerMetre = 32;
    // The wheel stays this many points from the left edge of the window.
    static constexpr float kCameraAnchor = 160;

    // The built rig, frozen until gameStart; null when the base node fails.
    static GameLayer* create();
    GameLayer();
    ~GameLayer() override;
    bool init() override;

    // Builds the strips, the buttons (on the play scene), the rider's sprites and the world.
    void initResource();
    // Resets the run's bookkeeping and places the sprites on their bodies.
    void createHands();

    void draw(spoke::DrawList& list, const spoke::Transform& world) override;
    void update(float dt) override;

    // Starts the simulation with a push on the torso and the start sounds.
    void gameStart();
    // Ends the run once: stops the simulation, tells the play scene, plays the crash.
    void gameEnd();
    void onTapLeftButton();
    void onTapRightButton();
    // Scrolls so the wheel stays at the camera anchor; moves the ground and the strips along.
    void setViewpointCenter(spoke::Vec2 riderPosition);

    void changeTouchStatus(InputLayer::TouchStatus status) override;
    void changeTouchMoved(spoke::Vec2 delta) override;
    void touchBegan(spoke::Vec2 position) override;
    void touchMoved(spoke::Vec2 position) override;
    void touchEnded(spoke::Vec2 position) override;

    void BeginContact(b2Contact* contact) override;

    // Push of a held button every repeat, from the wheel's speed vx (m/s).
    static float holdForce(float vx);
    static float holdImpulse(float vx);
    // Push of a tap, from the wheel's speed vx (m/s).
    static float tapForce(float vx);

    // The input layer (tag 19), or null.
    InputLayer* getInputLayer() const;
    b2World* getWorld() const { return world_.get(); }
    b2Body* getWheelBody() const { return wheelBody_; }
    b2Body* getTorsoBody() const { return torsoBody_; }
    b2Body* getGroundBody() const { return groundBody_; }
    PersonSprite* getRider() const { return rider_; }
    spoke::Sprite* getLeftButton() const { return leftButton_; }
    spoke::Sprite* getRightButton() const { return rightButton_; }
    // The height factor the rig was built with, after the aspect correction.
    float getVerticalFactor() const { return verticalFactor_; }
    bool isLeftHeld() const { return leftHeld_; }
    bool isRightHeld() const { return rightHeld_; }
    float getLeftTimer() const { return leftTimer_; }
    float getRightTimer() const { return rightTimer_; }
    float getWheelTurnTotal() const { return wheelTurnTotal_; }
    float getDistance() const { return distance_; }

  private:
    // The sounds gameEnd plays, as an action to run.
    static spoke::Action* makeRunEndSounds();
    void createButtons(float width, float height);
    void createWorld();
    void createRig(float width, float height);
    b2Body* createBody(bool dynamic, float xMetres, float yMetres, spoke::Node* sprite);
    spoke::Sprite* addPartSprite(const char* frame, int tag);
    void step();
    void syncSprites();
    void leanRider();
    void applyHeldButtons(float dt);
    void placeFrontHandCopy();
    void updateSpeedStage();
    void reportDistance();
    void followWithStrips();
    void brake();
    void pushWheel(float force, float impulse);
    void startBalanceOnce();

    float distance_ = 0;
    spoke::Node* distanceMarker_ = nullptr;
    float distanceThreshold_ = 20;
    bool middleStripOverRider_ = false;
    bool leftStripOverRider_ = false;
    bool rightStripOverRider_ = false;
    bool rightHeld_ = false;
    bool leftHeld_ = false;
    float rightTimer_ = 0;
    float leftTimer_ = 0;
    float wheelTurnTotal_ = 0;
    float lastWheelAngle_ = 0;
    spoke::Sprite* leftButton_ = nullptr;
    spoke::Sprite* rightButton_ = nullptr;
    PersonSprite* rider_ = nullptr;
    spoke::Sprite* wheelSprite_ = nullptr;
    spoke::Sprite* frontPedalSprite_ = nullptr;
    spoke::Sprite* backPedalSprite_ = nullptr;
    spoke::Sprite* frontHandCopy_ = nullptr;
    b2Body* wheelBody_ = nullptr;
    b2Body* torsoBody_ = nullptr;
    b2Body* groundBody_ = nullptr;
    b2RevoluteJoint* axleJoint_ = nullptr;
    b2Joint* frontPedalJoint_ = nullptr;
    b2Joint* backPedalJoint_ = nullptr;
    bool balanceStarted_ = false;
    std::unique_ptr<b2World> world_;
    float weakPushLimit_ = 0;
    std::array<bool, 5> speedStages_{};
    float verticalFactor_ = 1;
    // The crash and the jingle after it, made with the layer: the fall comes in a frame of its
    // own, which must not allocate.
    spoke::Ref<spoke::Action> runEndSounds_;
};
