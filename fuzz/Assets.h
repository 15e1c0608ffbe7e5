#pragma once

namespace fuzz {

// Points the resource lookup at the game's assets as the game does, and loads the textures the
// game's sheets and particles name, so a fuzzed description that names one does not decode the
// same PNG again for every input.
void useGameAssets();

} // namespace fuzz
