#pragma once
#include "Game/GameMode.h"
#include "Screens/MainButton.h"
#include "Screens/ScreenStart.h"
#include "scene/Scene.h"

namespace spoke {
class Label;
class MenuItem;
enum class Key;
} // namespace spoke

// The result screen: the distance just ridden, the best three, the new-record badge.
class ClearLayer : public spoke::Layer, public MainButton {
  public:
    // Tag (and z-order) of the layer in the scene sceneWithResult makes.
    static constexpr int kLayerTag = 1;
    // Tags (equal to z-orders) of the screen's children; the best three rows take the three
    // tags from kFirstRowTag, the score and unit labels are children of the score block and
    // the more-apps button a child of the lower menu.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kResultPanelTag = 4;
    static constexpr int kTopPanelTag = 5;
    static constexpr int kScoreBlockTag = 9;
    static constexpr int kScoreLabelTag = 10;
    static constexpr int kUnitLabelTag = 11;
    static constexpr int kTopTitleTag = 16;
    static constexpr int kFirstRowTag = 18;
    static constexpr int kNewRecordTag = 21;
    static constexpr int kMoreAppsTag = 22;
    static constexpr int kLowerMenuTag = 23;
    static constexpr int kRetryMenuTag = 24;
    static constexpr int kShareMenuTag = 28;
    static constexpr int kParticlesTag = 30;
    // The result screen's own sheet, loaded while it is up, and its shower of confetti.
    static constexpr const char* kSheet = "ending_gameimage.plist";
    static constexpr const char* kParticles = "ending_particle.plist";

    // A scene holding the result of a run of score (hundredths of a metre); null when the base
    // scene fails, a scene without the layer when the layer cannot be built.
    static spoke::Scene* sceneWithResult(GameMode mode, float score);
    // The result layer alone; null when the base layer fails.
    static ClearLayer* createWithResult(GameMode mode, float score);
    // Lays the screen out for the window's orientation and, on Android, listens to the back
    // key; false when the base layer fails.
    bool initWithResult(GameMode mode, float score);
    ~ClearLayer() override;

    // Tells the host, fills the best three, shows the badge for a new record and then the
    // particles and, 1 s later, the review prompt.
    void onEnterStage() override;
    // The retry button.
    std::optional<spoke::Rect> mainButtonBox() const override;
    // Once the fade in is over: the result music and the counted advert.
    void onEntryTransitionFinished() override;
    // Stops listening to the back key.
    void onLeaveStage() override;
    // The back key asks the host for the exit advert; other keys do nothing.
    virtual void onKeyReleased(spoke::Key key);

    // The mode of the run shown.
    virtual GameMode getGameMode() const { return gameMode_; }
    // Whether the screen was laid out upright.
    virtual bool getIsPortrait() const { return screen_.isPortrait; }
    // The distance shown, hundredths of a metre.
    virtual float getScorePoint() const { return scorePoint_; }
    // Changes the distance the next setScoreLabel shows.
    virtual void setScorePoint(float score) { scorePoint_ = score; }
    // The distance figure and its unit, or null before setScoreLabel.
    virtual spoke::Label* getScoreLabel() const { return scoreLabel_; }
    virtual spoke::Label* getScorePtLabel() const { return scorePtLabel_; }
    // The best-distance labels, the ranking title and the new-record badge: kept by name for
    // a layout that shows them; this screen never fills them, so they are always null.
    virtual spoke::Label* getBestLabel() const { return bestLabel_; }
    virtual spoke::Label* getBestPtLabel() const { return bestPtLabel_; }
    virtual spoke::Label* getRankingTitleLabel() const { return rankingTitleLabel_; }
    virtual spoke::Node* getNewRecord() const { return newRecord_; }

    // Background, panels, share button, best-three rows, badge, distance and buttons.
    void initPortraitLayout();
    // Background, distance and the retry and title buttons only.
    void initLandscapeLayout();
    // Builds the distance figure and unit as one block centred at height y.
    void setScoreLabel(float y);
    // The more-apps button on the panel, the retry and title buttons below it; the arrangement
    // is not read.
    void setBasicMenuPortrait(int arrangement);
    // The retry and title buttons side by side; the arrangement is not read.
    void setBasicMenuLandscape(int arrangement);
    // Starts the new-record particle shower; nothing when its file cannot be read.
    void particleEnding();
    // Asks the host for the review prompt.
    void callReviewPopup(float elapsed);
    // Counts the play (stopping at the highest int), reports it and asks for the advert.
    void showInterstitialAd();

    // Asks the host to share this run's distance.
    void twitterTouched(spoke::MenuItem* sender);
    // Asks the host for the more-apps wall.
    void moreAppsTouched(spoke::MenuItem* sender);
    // Stops the music and fades to the title.
    void titleTouched(spoke::MenuItem* sender);
    // Stops the music and fades to a new normal run; nothing when it cannot be built.
    void retryTouched(spoke::MenuItem* sender);

  private:
    ClearLayer();
    GameMode gameMode_ = GameMode::Normal;
    ScreenStart screen_;
    spoke::MenuItem* retryButton_ = nullptr; // held by its menu
    float scorePoint_ = 0;
    spoke::Label* scoreLabel_ = nullptr;
    spoke::Label* scorePtLabel_ = nullptr;
    spoke::Label* bestLabel_ = nullptr;
    spoke::Label* bestPtLabel_ = nullptr;
    spoke::Label* rankingTitleLabel_ = nullptr;
    spoke::Node* newRecord_ = nullptr;
};
