#pragma once

// Receives the pause menu's choice.
class PauseDelegate {
  public:
    // The player goes back to the game; by default nothing happens.
    virtual void restartTouched() {}
    // The player goes back to the title; by default nothing happens.
    virtual void titleTouched() {}
    // The player asked for more apps; by default nothing happens.
    virtual void moreAppsTouched() {}
};
