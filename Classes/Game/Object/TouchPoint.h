#pragma once
#include "scene/Node.h"

// The record of one finger held by the input layer: where it was last seen and its colour.
// It draws nothing.
class TouchPoint : public spoke::Node {
  public:
    // A marker the size of the parent, anchored at its bottom-left corner; not added to it.
    static TouchPoint* touchPointWithParent(spoke::Node* parent);
    // The marker colour of a touch id.
    static spoke::Rgb colourForTouchId(int id);

    TouchPoint();

    virtual spoke::Vec2 getTouchPos() const { return touchPos_; }
    virtual void setTouchPos(spoke::Vec2 position) { touchPos_ = position; }
    virtual spoke::Rgb getTouchColor() const { return touchColour_; }
    virtual void setTouchColor(spoke::Rgb colour) { touchColour_ = colour; }

  private:
    bool initWithParent(spoke::Node* parent);

    spoke::Vec2 touchPos_;
    spoke::Rgb touchColour_{0, 0, 0};
};
