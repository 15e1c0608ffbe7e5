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
    if (frame) setContentSize(frame->pointSize());
}

void Sprite::draw(DrawList& list, const Transform& world) {
    Texture* texture = frame_ ? frame_->texture() : nullptr;
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return;
    const Rect px = frame_->pixelRect();
    const float w = static_cast<float>(texture->pixelWidth()), h = static_cast<float>(texture->pixelHeight());
    // Texture rows run top down, so the top edge of the quad takes the rectangle's first row.
    const Rect uv(px.minX() / w, px.minY() / h, px.size.width / w, px.size.height / h);
    const Size size = frame_->pointSize();
    const Rgb c = displayedColour();
    const Rgba tint{c.r, c.g, c.b, displayedOpacity()};
    const Vertex corners[4] = {
        {world.apply(Vec2(0, size.height)), Vec2(uv.minX(), uv.minY()), tint},
        {world.apply(Vec2(size.width, size.height)), Vec2(uv.maxX(), uv.minY()), tint},
        {world.apply(Vec2(0, 0)), Vec2(uv.minX(), uv.maxY()), tint},
        {world.apply(Vec2(size.width, 0)), Vec2(uv.maxX(), uv.maxY()), tint},
    };
    list.addQuad(texture, corners);
}

} // namespace spoke
