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
    if (!frame) return;
    setContentSize(frame->pointSize());
    // A texture's size and a frame's rectangle never change, so the texture coordinates are
    // worked out once a frame.
    const Texture* texture = frame->texture();
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return;
    const Rect px = frame->pixelRect();
    const float w = static_cast<float>(texture->pixelWidth()), h = static_cast<float>(texture->pixelHeight());
    // Texture rows run top down, so the top edge of the quad takes the rectangle's first row.
    uv_ = Rect(px.minX() / w, px.minY() / h, px.size.width / w, px.size.height / h);
}

void Sprite::draw(DrawList& list, const Transform& world) {
    Texture* texture = frame_ ? frame_->texture() : nullptr;
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return;
    const Size size = frame_->pointSize();
    const Rgb c = displayedColour();
    const Rgba tint{c.r, c.g, c.b, displayedOpacity()};
    // The corners as Transform::apply gives them, bit for bit, from two products an edge.
    const Vec2 across(world.a * size.width, world.b * size.width);
    const Vec2 up(world.c * size.height, world.d * size.height);
    const Vertex corners[4] = {
        {Vec2(up.x + world.tx, up.y + world.ty), Vec2(uv_.minX(), uv_.minY()), tint},
        {Vec2(across.x + up.x + world.tx, across.y + up.y + world.ty), Vec2(uv_.maxX(), uv_.minY()), tint},
        {Vec2(world.tx, world.ty), Vec2(uv_.minX(), uv_.maxY()), tint},
        {Vec2(across.x + world.tx, across.y + world.ty), Vec2(uv_.maxX(), uv_.maxY()), tint},
    };
    list.addQuad(texture, corners);
}

} // namespace spoke
