#include "launcher/ControlButtons.h"

#include "Game/RideProbe.h"
#include "scene/Node.h"

namespace launcher {

std::optional<spoke::Vec2> controlButtonCentre(const spoke::Node* scene, Side side) {
    const auto* ride = dynamic_cast<const RideProbe*>(scene);
    if (!ride) return std::nullopt;
    const spoke::Rect box =
        ride->controlButtonBox(side == Side::Left ? RideProbe::Button::Left : RideProbe::Button::Right);
    return spoke::Vec2(box.midX(), box.midY());
}

} // namespace launcher
