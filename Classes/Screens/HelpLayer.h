#pragma once
#include "Screens/GameSceneCode.h"
#include "base/Ref.h"
#include "scene/Scene.h"

#include <string>
#include <vector>

namespace spoke {
class Menu;
class MenuItem;
class Sprite;
} // namespace spoke

// The help book over the title screen: pages side by side that slide, optional arrows and
// page dots; touching the backdrop closes it.
class HelpLayer : public spoke::Layer {
  public:
    static HelpLayer* create();
    static HelpLayer* createWithDefinedBackScene(GameSceneCode code);
    // A book of the given pages (the game's book has one); used to try the pager.
    static HelpLayer* createWithPages(const std::vector<std::string>& pageFrames);
    bool init() override;
    bool initWithPages(const std::vector<std::string>& pageFrames);

    void closeHelp(spoke::MenuItem* sender);
    void moveLeft(spoke::MenuItem* sender);
    void moveRight(spoke::MenuItem* sender);
    void moveByNavigation(spoke::MenuItem* sender);
    void moveHelpTo(int page);
    void removeHelp();

    int getCurrentPage() const { return currentPage_; }

  private:
    int currentPage_ = 0;
    int pageCount_ = 0;
    float moveDuration_ = 0.5f;
    bool dotsShown_ = true;
    bool arrowsShown_ = true;
    GameSceneCode backScene_ = GameSceneCode::Title;
    std::vector<spoke::Ref<spoke::Sprite>> pages_;
    spoke::Sprite* marker_ = nullptr;
    spoke::Menu* dotsMenu_ = nullptr;
};
