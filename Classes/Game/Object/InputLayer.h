#pragma once
#include "base/Ref.h"
#include "scene/Scene.h"

#include <unordered_map>
#include <vector>

namespace spoke {
class TouchListener;
struct Touch;
} // namespace spoke

class Ride;
class TouchDelegate;
class TouchPoint;

// An invisible full-window layer over the play world: keeps track of the fingers that are
// down, reduces them to the current touch (the most recent finger still down) and reports it
// to its delegate while the ride it is given is in progress. The first finger lifted before
// the run asks the ride to start.
class InputLayer : public spoke::Layer {
  public:
    // Side of the window under the current touch.
    enum class TouchStatus { None = 1, Left = 2, Right = 4 };

    // A touch layer over ride with touch enabled; null when the base layer fails.
    static InputLayer* create(Ride& ride);
    InputLayer();
    ~InputLayer() override;
    bool initWithRide(Ride& ride);

    virtual TouchDelegate* getTouchDelegate() const { return touchDelegate_; }
    virtual void setTouchDelegate(TouchDelegate* delegate) { touchDelegate_ = delegate; }
    // Starts or stops receiving touches; a repeated call with the same value does nothing.
    // Stopping lets go of every finger recorded, as if all were lifted at once.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    // The status evaluated last.
    TouchStatus getTouchStatus() const { return touchStatus_; }
    // True while the run this layer started is in progress.
    bool isInGame() const;

    // Evaluates the status of a touch position (None when not touching) and reports it.
    void setTouchStatus(spoke::Vec2 position, bool touching);
    // Reports the movement since the previous reported move ((0, 0) for the first one).
    void setTouchMoved(spoke::Vec2 position);

    void onTouchesBegan(const std::vector<spoke::Touch*>& touches);
    void onTouchesMoved(const std::vector<spoke::Touch*>& touches);
    void onTouchesEnded(const std::vector<spoke::Touch*>& touches);
    // A cancelled finger is forgotten like a lifted one, so it cannot stay held.
    void onTouchesCancelled(const std::vector<spoke::Touch*>& touches);

    // Number of fingers recorded now.
    std::size_t activeTouchCount() const { return activeIds_.size(); }

  private:
    TouchPoint* markerOf(int id) const;
    // The marker of the most recent finger still down, or null.
    TouchPoint* currentMarker() const;
    void forgetEveryTouch();
    void forgetTouches(const std::vector<spoke::Touch*>& touches);
    // Removes the lifted fingers' markers and ids; gives where the current finger was, if it
    // was one of them, else (0, 0).
    spoke::Vec2 dropMarkers(const std::vector<spoke::Touch*>& touches);
    void liftAfterTheRun(const std::vector<spoke::Touch*>& touches);

    Ride* ride_ = nullptr; // the play scene's, for the layer's life
    // The fingers that are down: markers by touch id (each holding a reference) and the ids in
    // the order the fingers went down, the current one last.
    std::unordered_map<int, spoke::Ref<TouchPoint>> markers_;
    std::vector<int> activeIds_;
    bool started_ = false;
    TouchStatus touchStatus_ = TouchStatus::None;
    spoke::Vec2 lastMovedPosition_;
    TouchDelegate* touchDelegate_ = nullptr;
    bool touchEnabled_ = false;
    spoke::Ref<spoke::TouchListener> listener_;
};
