#pragma once
#include "Screens/ModalLayer.h"
#include "Screens/PauseDelegate.h"

namespace spoke {
class Menu;
}

// The pause menu over a run: back to the game, back to the title, more apps.
class PauseLayer : public ModalLayer {
  public:
    // Tags (equal to z-orders) of the menu's children; the buttons carry theirs inside their
    // menus.
    enum Tag {
        kTagDimmer = 1,
        kTagPanel = 2,
        kTagBackToGame = 3,
        kTagBackToTitle = 4,
        kTagMoreApps = 5,
        kTagMainMenu = 6,
        kTagMoreAppsMenu = 7,
    };

    // The menu, telling delegate (which may be null) the choice; null when the base layer fails.
    static PauseLayer* create(PauseDelegate* delegate);
    // Builds the dimmer and the buttons; false when the base layer fails.
    bool initWithDelegate(PauseDelegate* delegate);

    // The delegate told of the choice, or null.
    PauseDelegate* getDelegate() const { return delegate_; }
    // The menu of the back-to-game and back-to-title buttons, or null.
    spoke::Menu* getMenu();

    // Back to the game: tells the host and the delegate, then closes the menu.
    void restartTouched(spoke::MenuItem* sender);
    // Back to the title: tells the host and the delegate, asks for the advert, closes the menu.
    void titleTouched(spoke::MenuItem* sender);
    // Tells the delegate; the menu stays.
    void moreAppsTouched(spoke::MenuItem* sender);

  private:
    PauseDelegate* delegate_ = nullptr;
};
