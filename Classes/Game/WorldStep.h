#pragma once

#include "FrameRate.h"

// How the play world is stepped: one fixed step of the game's frame (kFrameStep), with the
// solver passes the ride was tuned with (the recorded rides depend on both).
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 1;
