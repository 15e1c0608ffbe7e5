#pragma once

// The game runs at 60 frames a second: the animation interval it asks of the scene runner,
// the fixed step of its world, and the step of every headless frame.
constexpr double kFrameInterval = 1.0 / 60;
constexpr float kFrameStep = static_cast<float>(kFrameInterval);
