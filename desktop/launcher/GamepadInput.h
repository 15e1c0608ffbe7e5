#pragma once
#include <SDL.h>

#include <map>
#include <optional>
#include <set>

namespace launcher {

// What a game controller's buttons stand for: the d-pad's or the shoulders' left and right are
// the control buttons, A the screen's main button, B and Back the back key, Start the pause.
enum class PadControl { Left, Right, Main, Back, Pause };

// A change of one of those: pressed or released. A control held by two buttons at once (the
// d-pad's left and the left shoulder) is pressed by the first and released by the last.
struct PadChange {
    PadControl control;
    bool pressed;
};

// The game controllers plugged in (before the game started or during play), through SDL's game
// controller API, and what their buttons do.
class GamepadInput {
  public:
    GamepadInput() = default;
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // Opens and closes controllers as they come and go; a button event gives what it changed.
    std::optional<PadChange> handle(const SDL_Event& event);

  private:
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    std::map<PadControl, std::set<std::pair<SDL_JoystickID, Uint8>>> held_;
};

} // namespace launcher
