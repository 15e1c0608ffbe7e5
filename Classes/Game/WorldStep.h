#pragma once

// How the play world is stepped: one fixed step of the game's frame, with the solver passes
// the ride was tuned with (the recorded rides depend on both).
constexpr float kWorldStepSeconds = 1.0f / 60;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 1;
