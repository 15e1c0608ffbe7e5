#pragma once
#include "base/Ref.h"
#include "scene/Node.h"

#include <string>

namespace spoke {

class SpriteFrame;
class Texture;

// A node drawn from a sprite frame, anchored at its middle by default; its content size is
// the frame's size in points. An empty sprite draws nothing. A frame name missing from the
// cache is logged and gives an empty sprite.
class Sprite : public Node {
  public:
    static Sprite* create();
    static Sprite* createWithFrameName(const std::string& frameName);
    static Sprite* createWithFrame(SpriteFrame* frame);

    bool init() override;
    bool initWithFrameName(const std::string& frameName);
    bool initWithFrame(SpriteFrame* frame);

    SpriteFrame* frame() const { return frame_.get(); }
    void setFrame(SpriteFrame* frame);

    // The frame's quad. The scene visit draws it without calling here, so no kind of sprite
    // may draw otherwise.
    void draw(DrawList& list, const Transform& world) final;
    // A content box set to other than the frame's size no longer bounds the quad drawn.
    void setContentSize(Size size) override;

  private:
    Ref<SpriteFrame> frame_;
};

} // namespace spoke
