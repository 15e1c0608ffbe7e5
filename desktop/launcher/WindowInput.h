#pragma once
#include "launcher/ControlButtons.h"
#include "launcher/GamepadInput.h"
#include "launcher/Lifecycle.h"
#include "launcher/TouchTracker.h"

#include <SDL.h>

#include <map>

namespace launcher {

// Turns the window's events into what a phone would report: the mouse is finger 0, touch
// screen fingers are fingers 1 and up, the Left and Right arrow keys press the control buttons
// as fingers at their centres (or reach the game as arrow keys off the play screen), Return and
// Space press the screen's main button as a finger (in the pause menu: the back key, which goes
// back to the ride), Escape and Backspace are the back key, a game controller does the same
// (see GamepadInput), losing focus or minimising is the background.
class WindowInput {
  public:
    // The mouse comes in frame pixels already: the window's renderer draws the frame at its
    // logical size, and SDL maps the mouse through the same scale and bars.
    explicit WindowInput(spoke::Size framePixels);

    void handle(const SDL_Event& event);
    bool inBackground() const { return lifecycle_.inBackground(); }

  private:
    void mouse(const SDL_Event& event);
    void finger(const SDL_Event& event);
    void key(const SDL_KeyboardEvent& key, bool pressed);
    void arrow(Side side, bool pressed);
    void mainButton(bool pressed);
    void back(bool pressed);
    void pad(PadChange change);
    void window(const SDL_WindowEvent& event);
    spoke::Vec2 toPoint(float pixelX, float pixelY) const;

    spoke::Size frame_;
    TouchTracker touches_;
    Lifecycle lifecycle_;
    std::map<SDL_FingerID, int> fingers_; // SDL finger -> our touch id
    GamepadInput gamepads_;
    bool mainIsBack_ = false; // the main button went down as the back key (the pause menu)
};

} // namespace launcher
