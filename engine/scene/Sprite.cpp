#include "scene/Sprite.h"

#include "base/Log.h"
#include "render/DrawList.h"
#include "render/Texture.h"
#include "scene/SpriteFrame.h"

namespace spoke {

Sprite* Sprite::create() {
    return makePooled(new Sprite, &Sprite::init);
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    return makePooled(new Sprite, &Sprite::initWithFrameName, frameName);
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    return makePooled(new Sprite, &Sprite::initWithFrame, frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFrameName(const std::string& frameName) {
    if (!init()) return false;
    SpriteFrame* found = SpriteFrameCache::shared().frame(frameName);
    // A missing frame leaves the screen usable: the sprite is there, it just shows nothing.
    if (!found) log("sprite frame not found: %s", frameName.c_str());
    setFrame(found);
    return true;
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!init()) return false;
    setFrame(frame);
    return true;
}

void Sprite::setFrame(SpriteFrame* frame) {
    frame_ = frame;
    drawnTexture_ = nullptr;
    setDrawnArea(DrawnArea::Nothing);
    if (!frame) return;
    // The quad keeps the size the content box is given here, at the view's scale of now.
    quadSize_ = frame->pointSize();
    setContentSize(quadSize_);
    // A texture's size and a frame's rectangle never change, so what draw() needs is worked
    // out once a frame.
    Texture* texture = frame->texture();
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return;
    const Rect px = frame->pixelRect();
    const float w = static_cast<float>(texture->pixelWidth()), h = static_cast<float>(texture->pixelHeight());
    // Texture rows run top down, so the top edge of the quad takes the rectangle's first row.
    uv_ = Rect(px.minX() / w, px.minY() / h, px.size.width / w, px.size.height / h);
    drawnTexture_ = texture;
    setDrawnArea(DrawnArea::ContentBox);
}

void Sprite::setContentSize(Size size) {
    Node::setContentSize(size);
    if (drawnTexture_) setDrawnArea(size == quadSize_ ? DrawnArea::ContentBox : DrawnArea::Anywhere);
}

void Sprite::draw(DrawList& list, const Transform& world) {
    Texture* texture = drawnTexture_;
    if (!texture) return;
    const Size size = quadSize_;
    const Rgba tint = displayedTint();
    // The corners as Transform::apply gives them, bit for bit, from two products an edge.
    const Vec2 across(world.a * size.width, world.b * size.width);
    const Vec2 up(world.c * size.height, world.d * size.height);
    const Vec2 topLeft(up.x + world.tx, up.y + world.ty);
    const Vec2 topRight(across.x + up.x + world.tx, across.y + up.y + world.ty);
    const Vec2 bottomLeft(world.tx, world.ty);
    const Vec2 bottomRight(across.x + world.tx, across.y + world.ty);
    if (list.isOutsideVisibleArea(topLeft, topRight, bottomLeft, bottomRight)) return;
    Vertex* corners = list.appendQuad(texture);
    corners[0] = {topLeft, Vec2(uv_.minX(), uv_.minY()), tint};
    corners[1] = {topRight, Vec2(uv_.maxX(), uv_.minY()), tint};
    corners[2] = {bottomLeft, Vec2(uv_.minX(), uv_.maxY()), tint};
    corners[3] = {bottomRight, Vec2(uv_.maxX(), uv_.maxY()), tint};
}

} // namespace spoke
