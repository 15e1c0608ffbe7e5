#pragma once
#include "Game/Object/InputLayer.h"
#include "base/Geometry.h"

#include <vector>

namespace spoke {
struct Touch;
}

// Receives the input layer's reports of the current touch. Every operation does nothing by
// default.
class TouchDelegate {
  public:
    // Every evaluated status, changed or not.
    virtual void setTouchStatus(InputLayer::TouchStatus) {}
    // Only a status that differs from the previous one.
    virtual void changeTouchStatus(InputLayer::TouchStatus) {}
    // Movement of the current touch since the previous reported move.
    virtual void changeTouchMoved(spoke::Vec2) {}
    // A new current touch: a finger went down, or one of several was lifted.
    virtual void touchBegan(spoke::Vec2) {}
    virtual void touchMoved(spoke::Vec2) {}
    // The last finger was lifted.
    virtual void touchEnded(spoke::Vec2) {}
    virtual void touchesBegan(const std::vector<spoke::Touch*>&) {}
    virtual void touchesMoved(const std::vector<spoke::Touch*>&) {}
    virtual void touchesEnded(const std::vector<spoke::Touch*>&) {}
    virtual void touchesCancelled(const std::vector<spoke::Touch*>&) {}
};
