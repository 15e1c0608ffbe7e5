#pragma once
#include "runtime/Application.h"

// The game's application: sets up the view, the resources and the title at launch, and
// freezes and thaws the game around a stay in the background. It keeps no state of its own.
class AppDelegate : public spoke::Application {
  public:
    bool onLaunchFinished() override;
    void onEnteredBackground() override;
    void onWillEnterForeground() override;
};
