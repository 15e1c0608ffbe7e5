#pragma once

// Receives the pause menu's choice.
class PauseDelegate {
  public:
    virtual void restartTouched() {}
    virtual void titleTouched() {}
    virtual void moreAppsTouched() {}
};
