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
    // Tags, equal to the z-orders of the book's children.
    static constexpr int kTagCloseMenu = 1;
    static constexpr int kTagPage = 2;
    static constexpr int kTagArrow = 2;
    static constexpr int kTagPager = 2;
    // Nothing in the game carries it; the closing fade still looks for it.
    static constexpr int kTagExtra = 3;

    // The game's book; null when the base layer fails.
    static HelpLayer* create();
    // The game's book that, once closed, tells the host code is the screen again; null as create.
    static HelpLayer* createWithDefinedBackScene(GameSceneCode code);
    // A book of the given pages (the game's book has one); used to try the pager. Null as create.
    static HelpLayer* createWithPages(const std::vector<std::string>& pageFrames);
    // Builds the game's book; false when the base layer fails.
    bool init() override;
    // Builds the backdrop, the pages and, for more than one page, the arrows and the dots;
    // false when the base layer fails.
    bool initWithPages(const std::vector<std::string>& pageFrames);

    // Fades the backdrop and the page out, then takes the book away.
    void closeHelp(spoke::MenuItem* sender);
    // Slides to the page before; nothing on the first page.
    void moveLeft(spoke::MenuItem* sender);
    // Slides to the page after; nothing on the last page.
    void moveRight(spoke::MenuItem* sender);
    // Slides to the page of the dot pressed (its tag); nothing for a null sender.
    void moveByNavigation(spoke::MenuItem* sender);
    // Slides every page so that page shows; a page out of range, or the current one, does
    // nothing.
    void moveHelpTo(int page);
    // Removes the book from its parent and tells the host the screen it returns to; nothing
    // when it has no parent (already removed).
    void removeHelp();

    // The page showing now, from 0.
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
