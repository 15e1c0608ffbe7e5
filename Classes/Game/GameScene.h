#pragma once
#include "Game/ControlPad.h"
#include "Game/GameMode.h"
#include "Game/Ride.h"
#include "Game/RideProbe.h"
#include "Screens/PauseDelegate.h"
#include "base/Ref.h"
#include "scene/Scene.h"

namespace spoke {
class Action;
enum class Key;
class Label;
class Menu;
class MenuItem;
} // namespace spoke

class GameLayer;
class InputLayer;

// The play scene: hosts one run from the tap-to-start overlay to the hand-over to the result
// screen, with the distance display and the pause button. It owns the run's Ride and hands it
// to its play layer (and through it to the input layer). One play scene at a time is
// reachable through sharedGameScene(), for the host and the app delegate.
class GameScene : public spoke::Scene, public PauseDelegate, public RideProbe, private RideListener {
  public:
    // Tags (equal to z-orders) of the scene's children.
    static constexpr int kGameLayerTag = 1;
    static constexpr int kControlButtonTag = ::kControlButtonTag;
    static constexpr int kScoreFrameTag = 6;
    static constexpr int kScoreLabelTag = 7;
    static constexpr int kPauseMenuTag = 8;
    static constexpr int kDimmerTag = 9;
    static constexpr int kTapToStartTag = 200;
    static constexpr int kHelpPictureTag = 302;
    static constexpr int kPauseLayerTag = 303;

    // A play scene ready to be run; null when it could not be built.
    static GameScene* sceneWithGameMode(GameMode mode);
    // Same as sceneWithGameMode.
    static GameScene* createWithGameMode(GameMode mode);
    // The play scene that exists now, or null.
    static GameScene* sharedGameScene();

    // Place 1 to 3 of the mode's best-distance table; 0 for an unknown mode.
    static float getBestPoint(GameMode mode, int place);
    // Stores place 1 to 3 of the mode's table; an unknown mode stores nothing.
    static void setBestPoint(GameMode mode, int place, float distance);

    GameScene();
    ~GameScene() override;

    // Builds the head-up display and the play layer; false when the base scene or the play
    // layer cannot be built.
    bool initWithGameMode(GameMode mode);

    // Tells the host the play screen is showing and starts the in-game music.
    void onEnterStage() override;

    // The play layer (tag 1), or null.
    GameLayer* getGameLayer() const;
    // The distance label (tag 7), or null.
    spoke::Label* getScoreLabel() const;
    // The menu holding the pause button (tag 8), or null.
    spoke::Menu* getPauseMenu() const;
    // The play layer's input layer, or null when there is no play layer.
    InputLayer* getInputLayer() const;

    // Shows the dimmer, the help picture and the blinking tap-to-start sign.
    void gameTapStart();
    // Starts the run: removes the overlay, starts the simulation, enables the pause button.
    void gameStart();
    // Shows the distance (hundredths of a metre) and keeps it as the score.
    void updateScore(float distance);
    // Adds to the score while a run is in progress.
    void addScore(float delta);
    // The rider fell: stops the music and hands over to gameClear after 2 s. Runs once.
    void gameEnd(bool unused);
    // Reports and stores the distance and fades to the result screen.
    void gameClear();

    // Handler of the pause button.
    void pauseTouched(spoke::MenuItem* sender);
    // Opens the pause menu and freezes the main loop.
    void pauseGame();

    // Back to the game from the pause menu.
    void restartTouched() override;
    // Back to the title from the pause menu; stores nothing.
    void titleTouched() override;
    // Opens the more-apps page; the pause menu stays.
    void moreAppsTouched() override;

    // The back key, on release: during a ride it opens the pause menu as the pause button does,
    // with the pause menu open it goes back to the game; before the first tap and after the
    // fall it does nothing.
    void onKeyReleased(spoke::Key key);

    // The mode of this run.
    virtual GameMode getGameMode() const { return gameMode_; }
    // The distance ridden so far, hundredths of a metre.
    virtual float getScore() const { return score_; }
    virtual void setScore(float score) { score_ = score; }
    // Whether the first tap has started the run.
    virtual bool getIsGameStart() const { return ride_.hasStarted(); }
    virtual void setIsGameStart(bool started) { ride_.setStarted(started); }
    // Whether the rider has fallen.
    virtual bool getIsGameOver() const { return ride_.isOver(); }
    virtual void setIsGameOver(bool over) { ride_.setOver(over); }
    // This scene's run: what the pause menu protects, what the launcher's probe reads.
    const Ride& getRide() const { return ride_; }

    // Removes a non-null node from its parent with clean-up.
    void nodeRemoveFromParent(spoke::Node* node);

    // What the launcher reads of the ride.
    bool isPauseMenuOpen() const override;
    bool isWaitingForTap() const override;
    float riderLean() const override;
    float wheelScroll() const override;
    spoke::Rect controlButtonBox(Button button) const override;

  private:
    void rideStartAsked() override { gameStart(); }
    void distanceRidden(float distance) override { updateScore(distance); }
    void riderFell() override { gameEnd(false); }
    void showScore();
    void storeBestPoints();

    GameMode gameMode_ = GameMode::Normal;
    float score_ = 0;
    spoke::Label* scoreLabel_ = nullptr; // a child for the scene's life, shown every frame of a ride
    Ride ride_{this};
    // The wait before the result screen, made with the scene: the fall's frame must not allocate.
    spoke::Ref<spoke::Action> scoringDelay_;
};
