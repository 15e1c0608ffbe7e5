/*
 * Builds a wide background strip from one tile picture and tells where it lies. The side tiles and
 * the decorations are placed as fractions of the tile size and hang below the middle sprite, so
 * moving that sprite moves them all. getRect and isCenterBg are worked out from its position and
 * size, without asking the children.
 */
#include "Game/Object/BackgroundSprite.h"

#include "scene/SpriteFrame.h"

namespace {
const char* const kTileFrame = "main_back_1.png";
const char* const kDecorationFrame = "main_back_2.png";
// Tile centres in tile widths. For a tile 1000 wide the right one is centred at 1490 and begins at
// 990, 10 before the middle tile ends; the left one ends at 10.
constexpr double kRightTileX = 1.49;
constexpr double kLeftTileX = -0.49;
constexpr double kDecorationX = 0.5;
constexpr double kDecorationY = 0.65;

void decorate(spoke::Node* tile, spoke::Size size) {
    auto* decoration = spoke::Sprite::createWithFrameName(kDecorationFrame);
    decoration->setPosition(static_cast<float>(size.width * kDecorationX),
                            static_cast<float>(size.height * kDecorationY));
    tile->addChild(decoration);
}

spoke::Sprite* sideTile(spoke::Size size, double x) {
    auto* tile = spoke::Sprite::createWithFrameName(kTileFrame);
    tile->setPosition(static_cast<float>(size.width * x), size.height / 2);
    return tile;
}
} // namespace

BackgroundSprite* BackgroundSprite::create(int kind) {
    return spoke::makePooled(new BackgroundSprite(), &BackgroundSprite::initWithKind, kind);
}

BackgroundSprite::BackgroundSprite() = default;

bool BackgroundSprite::initWithKind(int kind) {
    if (!initWithFrameName(kTileFrame)) return false;
    spoke::Size size = contentSize();
    spoke::Sprite* right = sideTile(size, kRightTileX);
    spoke::Sprite* left = sideTile(size, kLeftTileX);
    if (kind == kSideDecoratedKind) {
        addChild(right);
        decorate(right, size);
        addChild(left);
        decorate(left, size);
    } else {
        decorate(this, size);
        addChild(right);
        addChild(left);
    }
    return true;
}

spoke::Rect BackgroundSprite::getRect() const {
    spoke::Vec2 p = position();
    spoke::Size size = contentSize();
    // Counts three full widths and leaves the small overlaps out: a 1000 wide tile at x = 500
    // gives -1000 to 2000.
    return spoke::Rect(static_cast<float>(p.x + size.width * -1.5), p.y + size.height / -2, size.width * 3,
                       size.height);
}

bool BackgroundSprite::isCenterBg(float x) const {
    spoke::Rect r = getRect();
    // The middle third of the strip. With the rectangle from -1000 to 2000 it runs from 0 to 1000,
    // and both of these borders answer false.
    double left = r.origin.x + r.size.width / 3.0;
    double right = r.origin.x + (r.size.width + r.size.width) / 3.0;
    return left < x && right > x;
}
