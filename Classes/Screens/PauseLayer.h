#pragma once
#include "Screens/ModalLayer.h"
#include "Screens/PauseDelegate.h"

namespace spoke {
class Menu;
}

// The pause menu over a run: back to the game, back to the title, more apps.
class PauseLayer : public ModalLayer {
  public:
    static PauseLayer* create(PauseDelegate* delegate);
    bool initWithDelegate(PauseDelegate* delegate);

    PauseDelegate* getDelegate() const { return delegate_; }
    spoke::Menu* getMenu();

    void restartTouched(spoke::MenuItem* sender);
    void titleTouched(spoke::MenuItem* sender);
    void moreAppsTouched(spoke::MenuItem* sender);

  private:
    PauseDelegate* delegate_ = nullptr;
};
