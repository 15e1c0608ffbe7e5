#pragma once
#include <string>

namespace spoke {
class Label;
}

namespace bench {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr float kFrameSeconds = 1.0f / 60;

// Sets up the view (640 x 960 pixels, 320 x 480 points, content scale 2) and the resource paths,
// and runs a scene like the play screen's: a sky, a few dozen sprites from the game's sheet
// turning and drifting, a distance label whose text changes every frame and a menu of two
// buttons. Done once per process; false (with the reason in `error`) when the sheet is missing.
bool startScene(std::string& error);
// Runs frames until every buffer has grown to its steady size.
void warmUp();
// The label that changes every frame.
spoke::Label* distanceLabel();

} // namespace bench
