#pragma once
#include "Game/Object/TouchDelegate.h"
#include "Game/Ride.h"
#include "base/Ref.h"
#include "scene/Node.h"

#include <array>
#include <box2d/b2_world_callbacks.h>

class BackgroundSprite;
class b2Body;
class InputLayer;
class PersonSprite;

namespace spoke {
class Action;
class Sprite;
} // namespace spoke

// The play layer: the sprites of the rider on the unicycle, the ground, the background strips
// and the two control buttons, over the ride it is given (the world and the pushes). Every
// frame of a run it steps the ride, moves the sprites to their bodies, pushes the wheel for a
// held button, follows the wheel with the camera and reports the distance; the run ends when
// the torso or a thigh touches the ground.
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

    // The rig built in the ride's world, frozen until gameStart, with the control buttons added
    // to buttonHolder (the play scene, so they stay still while the layer scrolls); null when
    // the base node or a background strip cannot be built.
    static GameLayer* create(Ride& ride, spoke::Node& buttonHolder);
    GameLayer();
    ~GameLayer() override;
    // Adds the input layer and builds the rig; false when the base node or a strip fails.
    bool initWithRide(Ride& ride, spoke::Node& buttonHolder);

    // Builds the strips, the buttons, the rider's sprites and the rig in the ride's world;
    // false, with nothing of the rig built, when a background strip cannot be made.
    bool initResource();
    // Resets the run's bookkeeping and places the sprites on their bodies.
    void createHands();

    // One frame of a run: steps the world dt seconds and moves everything after it.
    void update(float dt) override;

    // Starts the simulation with a push on the torso and the start sounds.
    void gameStart();
    // Ends the run once: stops the simulation, tells the play scene, plays the crash.
    void gameEnd();
    // A tap on the left button: brakes a wheel rolling right, pushes left, starts the hands.
    void onTapLeftButton();
    // A tap on the right button: brakes a wheel rolling left, pushes right (weakly until the
    // wheel has turned enough), starts the hands.
    void onTapRightButton();
    // Scrolls so the wheel stays at the camera anchor; moves the ground and the strips along.
    void setViewpointCenter(spoke::Vec2 riderPosition);

    // The input layer's status and moves are only logged.
    void changeTouchStatus(InputLayer::TouchStatus status) override;
    void changeTouchMoved(spoke::Vec2 delta) override;
    // A finger down on a control button tints it, plays the shot and taps it.
    void touchBegan(spoke::Vec2 position) override;
    // Only logged.
    void touchMoved(spoke::Vec2 position) override;
    // Any finger up lets both buttons go: untinted, no longer held.
    void touchEnded(spoke::Vec2 position) override;

    // Ends the run when the torso or a thigh touches the ground; other contacts do nothing.
    void BeginContact(b2Contact* contact) override;

    // The input layer (tag 19), or null.
    InputLayer* getInputLayer() const;
    // The ride's world and bodies, the rider, the wheel and the buttons, as built by initWithRide
    // (never null after it).
    b2World* getWorld() const { return &ride_->world(); }
    b2Body* getWheelBody() const { return ride_->rig().wheel; }
    b2Body* getTorsoBody() const { return ride_->rig().torso; }
    b2Body* getGroundBody() const { return ride_->rig().ground; }
    PersonSprite* getRider() const { return rider_; }
    spoke::Sprite* getWheel() const { return wheelSprite_; }
    spoke::Sprite* getLeftButton() const { return leftButton_; }
    spoke::Sprite* getRightButton() const { return rightButton_; }
    // The height factor the rig was built with, after the aspect correction.
    float getVerticalFactor() const { return ride_->rig().verticalFactor; }
    // Whether a finger holds the left or the right button.
    bool isLeftHeld() const { return ride_->isLeftHeld(); }
    bool isRightHeld() const { return ride_->isRightHeld(); }
    // Seconds since the held right button last pushed.
    float getRightTimer() const { return ride_->rightTimer(); }
    // Degrees the wheel sprite has turned since the run started, either way.
    float getWheelTurnTotal() const { return wheelTurnTotal_; }

  private:
    // The sounds gameEnd plays, as an action to run.
    static spoke::Action* makeRunEndSounds();
    void createButtons(float width, float height);
    void syncSprites();
    void leanRider();
    void placeFrontHandCopy();
    void updateSpeedStage();
    void reportDistance();
    void followWithStrips();
    void startBalanceOnce();

    float distance_ = 0;
    spoke::Node* distanceMarker_ = nullptr;
    float distanceThreshold_ = 20;
    // The three background strips, children of the layer from its build on.
    BackgroundSprite* leftStrip_ = nullptr;
    BackgroundSprite* middleStrip_ = nullptr;
    BackgroundSprite* rightStrip_ = nullptr;
    bool middleStripOverRider_ = false;
    bool leftStripOverRider_ = false;
    bool rightStripOverRider_ = false;
    float wheelTurnTotal_ = 0;
    float lastWheelAngle_ = 0;
    spoke::Sprite* leftButton_ = nullptr;
    spoke::Sprite* rightButton_ = nullptr;
    PersonSprite* rider_ = nullptr;
    spoke::Sprite* wheelSprite_ = nullptr;
    spoke::Sprite* frontHandCopy_ = nullptr;
    bool balanceStarted_ = false;
    Ride* ride_ = nullptr;                // the play scene's, for the layer's life
    spoke::Node* buttonHolder_ = nullptr; // where initResource puts the control buttons
    std::array<bool, 5> speedStages_{};
    // The crash and the jingle after it, made with the layer: the fall comes in a frame of its
    // own, which must not allocate.
    spoke::Ref<spoke::Action> runEndSounds_;
};
