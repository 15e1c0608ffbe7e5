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
    bool init() override;
    void onEnterStage() override;
    void onLeaveStage() override;
    virtual bool onTouchBegan(spoke::Touch* touch);
    virtual void menuCloseCallBack(spoke::MenuItem* sender);

  private:
    spoke::TouchListener* touchListener_ = nullptr;
};
