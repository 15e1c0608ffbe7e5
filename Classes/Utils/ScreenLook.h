#pragma once
#include "base/Geometry.h"

// What every screen of the game looks alike in: the tint of a pressed button and the font of
// every text.
constexpr spoke::Rgb kPressedGrey{166, 166, 166};
inline constexpr const char* kGameFont = "fonts/Brimly_Basic.ttf";
