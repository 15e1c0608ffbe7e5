/*
 * Turns SDL's controller events into presses and releases of the game's own controls. Device
 * events open and close pads in open_, keyed by instance id. Button events pass through controlOf
 * and then change the set of buttons that held_ keeps for that control. A change is reported only
 * when such a set stops or starts being empty, so several buttons, or several pads, on one control
 * act as one.
 */
#include "launcher/GamepadInput.h"

namespace launcher {
namespace {

std::optional<PadControl> controlOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadControl::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadControl::Right;
    case SDL_CONTROLLER_BUTTON_A:
        return PadControl::Main;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadControl::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadControl::Pause;
    default:
        return std::nullopt;
    }
}

} // namespace

// Each entry in open_ stands for one open that SDL has counted, so one close apiece gives them all
// back.
GamepadInput::~GamepadInput() {
    for (auto& [id, controller] : open_)
        SDL_GameControllerClose(controller);
}

std::optional<PadChange> GamepadInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is the device's index here, its instance id from then on.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller) return std::nullopt;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (open_.count(id)) {
            SDL_GameControllerClose(controller); // already open: SDL counts the opens
        } else {
            open_[id] = controller;
        }
        return std::nullopt;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        // A pad that could not be opened is not in open_; its removal then only sweeps held_.
        auto it = open_.find(event.cdevice.which);
        if (it != open_.end()) {
            SDL_GameControllerClose(it->second);
            open_.erase(it);
        }
        // SDL lets go of a pulled controller's buttons before it says it is gone; whatever it
        // still holds here is forgotten.
        for (auto& [control, buttons] : held_)
            for (auto b = buttons.begin(); b != buttons.end();)
                b = b->first == event.cdevice.which ? buttons.erase(b) : std::next(b);
        return std::nullopt;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const std::optional<PadControl> control = controlOf(event.cbutton.button);
        if (!control) return std::nullopt;
        std::set<std::pair<SDL_JoystickID, Uint8>>& buttons = held_[*control];
        // The instance id is part of the entry, so the same button on two pads counts twice and
        // one player letting go does not release the other's.
        const std::pair<SDL_JoystickID, Uint8> button{event.cbutton.which, event.cbutton.button};
        // With d-pad left and then the left shoulder pressed, the set grows 0, 1, 2 and only the
        // first step reports Left pressed. Letting both go shrinks it 2, 1, 0 and only the last
        // step reports the release. An up event for a button not in the set changes nothing.
        const bool wasHeld = !buttons.empty();
        if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            buttons.insert(button);
        } else {
            buttons.erase(button);
        }
        const bool isHeld = !buttons.empty();
        if (wasHeld == isHeld) return std::nullopt;
        return PadChange{*control, isHeld};
    }
    default:
        return std::nullopt;
    }
}

} // namespace launcher
