#pragma once
#include "Game/GameMode.h"
#include "scene/Scene.h"

namespace spoke {
class Label;
class MenuItem;
enum class Key;
} // namespace spoke

// The title screen: logo, best distance, start, ranking, more apps, the maker's page, sound,
// share and help. It is itself the scene the scene runner shows.
class TitleLayer : public spoke::Scene {
  public:
    static spoke::Scene* scene();
    static TitleLayer* create();
    ~TitleLayer() override;

    bool init() override;
    void onEnterStage() override;
    void onEntryTransitionFinished() override;
    void onLeaveStage() override;

    // Keys act on release: the back key closes an open help book, else asks for the exit advert.
    virtual void onKeyPressed(spoke::Key key);
    virtual void onKeyReleased(spoke::Key key);

    void initPortraitLayout();
    void initLandscapeLayout();
    spoke::Label* getBestLabel();
    void allUpperIconMenuVisible(bool show);
    void setNewBadge();
    void gameStart(GameMode mode);

    void startTouched(spoke::MenuItem* sender);
    void rankingTouched(spoke::MenuItem* sender);
    void moreAppsTouched(spoke::MenuItem* sender);
    void brimlyMoreAppsTouched(spoke::MenuItem* sender);
    void soundTouched(spoke::MenuItem* sender);
    void twitterTouched(spoke::MenuItem* sender);
    void helpTouched(spoke::MenuItem* sender);

  private:
    TitleLayer();
    bool isPortrait_ = false;
    float windowWidth_ = 0, windowHeight_ = 0;
    spoke::Vec2 centre_;
    spoke::Vec2 bestLabelPosition_;
};
