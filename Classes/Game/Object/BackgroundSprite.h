#pragma once
#include "scene/Sprite.h"

// One background strip three tiles wide: the sprite itself is the middle tile, with a tile on
// either side overlapping it by 1 % so no seam shows. Kind 1 decorates the two side tiles,
// any other kind the middle one, so strips of the two kinds side by side alternate.
class BackgroundSprite : public spoke::Sprite {
  public:
    static constexpr int kSideDecoratedKind = 1;

    // A strip of that kind; null when the initialisation fails.
    static BackgroundSprite* create(int kind);
    BackgroundSprite();
    // Builds the middle tile and the two side tiles; false when the sprite cannot be set up.
    bool initWithKind(int kind);

    // The area the strip covers in its parent's space (three tile widths around its position).
    spoke::Rect getRect() const;
    // True when x lies strictly over the middle tile.
    bool isCenterBg(float x) const;
};
