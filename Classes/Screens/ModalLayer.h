#pragma once
#include "scene/Scene.h"

namespace spoke {
class MenuItem;
class TouchListener;
struct Touch;
} // namespace spoke

// A layer that claims and swallows every touch that reaches it; its own menus, drawn above
// it, still get theirs first.
class ModalLayer : public spoke::Layer {
  public:
    // False when the base layer fails.
    bool init() override;
    // Starts swallowing touches (once, however often the layer enters).
    void onEnterStage() override;
    // Stops swallowing touches.
    void onLeaveStage() override;
    // Claims every touch that reaches the layer; a subclass may let some through.
    virtual bool onTouchBegan(spoke::Touch* touch);
    // Removes the layer from its parent, with clean-up.
    virtual void menuCloseCallBack(spoke::MenuItem* sender);

  private:
    spoke::TouchListener* touchListener_ = nullptr;
};
