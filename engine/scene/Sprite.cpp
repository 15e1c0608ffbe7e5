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
    setOwnQuad(nullptr, Size(), Rect());
    setDrawnArea(DrawnArea::Nothing);
    if (!frame) return;
    // The quad keeps the size the content box is given here, at the view's scale of now.
    const Size quadSize = frame->pointSize();
    setContentSize(quadSize);
    // A texture's size and a frame's rectangle never change, so what the quad needs is worked
    // out once a frame.
    Texture* texture = frame->texture();
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return;
    const Rect px = frame->pixelRect();
    const float w = static_cast<float>(texture->pixelWidth()), h = static_cast<float>(texture->pixelHeight());
    // Texture rows run top down, so the top edge of the quad takes the rectangle's first row.
    setOwnQuad(texture, quadSize, Rect(px.minX() / w, px.minY() / h, px.size.width / w, px.size.height / h));
    setDrawnArea(DrawnArea::ContentBox);
}

void Sprite::setContentSize(Size size) {
    Node::setContentSize(size);
    if (ownQuadTexture()) setDrawnArea(size == ownQuadSize() ? DrawnArea::ContentBox : DrawnArea::Anywhere);
}

void Sprite::draw(DrawList& list, const Transform& world) {
    drawOwnQuad(list, world);
}

} // namespace spoke
