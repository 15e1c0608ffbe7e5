#pragma once
#include "Game/GameMode.h"
#include "scene/Scene.h"

namespace spoke {
class Label;
class MenuItem;
enum class Key;
} // namespace spoke

// The result screen: the distance just ridden, the best three, the new-record badge.
class ClearLayer : public spoke::Layer {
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

    static spoke::Scene* sceneWithResult(GameMode mode, float score);
    static ClearLayer* createWithResult(GameMode mode, float score);
    bool initWithResult(GameMode mode, float score);
    ~ClearLayer() override;

    void onEnterStage() override;
    void onEntryTransitionFinished() override;
    void onLeaveStage() override;
    virtual void onKeyReleased(spoke::Key key);

    virtual GameMode getGameMode() const { return gameMode_; }
    virtual bool getIsPortrait() const { return isPortrait_; }
    virtual float getScorePoint() const { return scorePoint_; }
    virtual void setScorePoint(float score) { scorePoint_ = score; }
    virtual spoke::Label* getScoreLabel() const { return scoreLabel_; }
    virtual spoke::Label* getScorePtLabel() const { return scorePtLabel_; }
    // The best-distance labels, the ranking title and the new-record badge: kept by name for
    // a layout that shows them; this screen never fills them, so they are always null.
    virtual spoke::Label* getBestLabel() const { return bestLabel_; }
    virtual spoke::Label* getBestPtLabel() const { return bestPtLabel_; }
    virtual spoke::Label* getRankingTitleLabel() const { return rankingTitleLabel_; }
    virtual spoke::Node* getNewRecord() const { return newRecord_; }

    void initPortraitLayout();
    void initLandscapeLayout();
    void setScoreLabel(float y);
    void setBasicMenuPortrait(int arrangement);
    void setBasicMenuLandscape(int arrangement);
    void particleEnding();
    void callReviewPopup(float elapsed);
    void showInterstitialAd();

    void twitterTouched(spoke::MenuItem* sender);
    void moreAppsTouched(spoke::MenuItem* sender);
    void titleTouched(spoke::MenuItem* sender);
    void retryTouched(spoke::MenuItem* sender);

  private:
    ClearLayer();
    GameMode gameMode_ = GameMode::Normal;
    bool isPortrait_ = false;
    float scorePoint_ = 0;
    spoke::Label* scoreLabel_ = nullptr;
    spoke::Label* scorePtLabel_ = nullptr;
    spoke::Label* bestLabel_ = nullptr;
    spoke::Label* bestPtLabel_ = nullptr;
    spoke::Label* rankingTitleLabel_ = nullptr;
    spoke::Node* newRecord_ = nullptr;
    float windowWidth_ = 0, windowHeight_ = 0;
    spoke::Vec2 centre_;
};
