/*
 * Records the fingers on the screen in the order they went down and reduces them to one current
 * touch, the newest, for the TouchDelegate. The listener's callbacks update markers_ and
 * activeIds_, which must change together, and the current position then decides which half of the
 * window counts as pressed. Presses and moves count only while isInGame() holds. Before that the
 * first lift asks the Ride to start; after the fall, lifts only clear what is still recorded and
 * report the last one.
 */
#include "Game/Object/InputLayer.h"

#include "Game/Object/TouchDelegate.h"
#include "Game/Object/TouchPoint.h"
#include "Game/Ride.h"
#include "base/Log.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"

#include <algorithm>

namespace {

constexpr int kMarkerZOrder = 1;

} // namespace

InputLayer* InputLayer::create(Ride& ride) {
    return spoke::makePooled(new InputLayer(), &InputLayer::initWithRide, ride);
}

InputLayer::InputLayer() = default;

InputLayer::~InputLayer() {
    // The callbacks hold a bare this, so the listener has to leave the dispatcher before the layer
    // is gone.
    if (listener_) spoke::EventDispatcher::shared().removeListener(listener_.get());
}

bool InputLayer::initWithRide(Ride& ride) {
    if (!Layer::init()) return false;
    // Kept as a plain pointer, so the Ride must outlive this layer.
    ride_ = &ride;
    setTouchEnabled(true);
    started_ = false;
    touchStatus_ = TouchStatus::None;
    lastMovedPosition_ = spoke::Vec2();
    touchDelegate_ = nullptr;
    return true;
}

void InputLayer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    auto& dispatcher = spoke::EventDispatcher::shared();
    if (!enabled) {
        if (listener_) dispatcher.removeListener(listener_.get());
        listener_ = nullptr;
        // The lifts of these fingers will not arrive: a button held now would stay held.
        forgetEveryTouch();
        return;
    }
    if (listener_) return;
    listener_ = spoke::TouchListener::createAllAtOnce();
    listener_->touchesBegan = [this](const std::vector<spoke::Touch*>& t) { onTouchesBegan(t); };
    listener_->touchesMoved = [this](const std::vector<spoke::Touch*>& t) { onTouchesMoved(t); };
    listener_->touchesEnded = [this](const std::vector<spoke::Touch*>& t) { onTouchesEnded(t); };
    listener_->touchesCancelled = [this](const std::vector<spoke::Touch*>& t) { onTouchesCancelled(t); };
    dispatcher.addListener(listener_.get(), this);
}

bool InputLayer::isInGame() const {
    // Both parts are needed: a ride started by other means does not count until this layer has
    // seen its first lift.
    return started_ && ride_->isInProgress();
}

TouchPoint* InputLayer::markerOf(int id) const {
    // Uses find because operator[] would insert an empty entry for an unknown id and upset the
    // markers_.empty() tests.
    auto found = markers_.find(id);
    return found == markers_.end() ? nullptr : found->second.get();
}

TouchPoint* InputLayer::currentMarker() const {
    return activeIds_.empty() ? nullptr : markerOf(activeIds_.back());
}

void InputLayer::setTouchStatus(spoke::Vec2 position, bool touching) {
    TouchStatus status = TouchStatus::None;
    if (touching) {
        float middle = spoke::SceneRunner::shared().windowSize().width * 0.5f;
        // In a window 480 wide the middle is 240: x = 241 is Right, while 240 itself is Left.
        status = position.x > middle ? TouchStatus::Right : TouchStatus::Left;
    }
    // The delegate hears the status on every evaluation, but changeTouchStatus only when it
    // differs from the last one.
    if (touchDelegate_) touchDelegate_->setTouchStatus(status);
    if (status == touchStatus_) return;
    touchStatus_ = status;
    if (touchDelegate_) touchDelegate_->changeTouchStatus(status);
}

void InputLayer::setTouchMoved(spoke::Vec2 position) {
    spoke::Vec2 delta;
    // A stored position of exactly (0, 0) means no move yet, giving a zero delta. After that,
    // moving from (100, 50) to (103, 50) reports (3, 0).
    if (lastMovedPosition_.length() != 0) delta = position - lastMovedPosition_;
    lastMovedPosition_ = position;
    if (touchDelegate_) touchDelegate_->changeTouchMoved(delta);
}

void InputLayer::onTouchesBegan(const std::vector<spoke::Touch*>& touches) {
    if (!isInGame()) return;
    if (touchDelegate_) touchDelegate_->touchesBegan(touches);
    for (spoke::Touch* touch : touches) {
        TouchPoint* marker = TouchPoint::touchPointWithParent(this);
        marker->setTouchPos(touch->location);
        marker->setTouchColor(TouchPoint::colourForTouchId(touch->id));
        addChild(marker, kMarkerZOrder);
        markers_[touch->id] = marker;
        // Going to the back makes this finger the current one, even while older fingers stay down.
        activeIds_.push_back(touch->id);
    }
    TouchPoint* current = currentMarker();
    if (!current) return;
    spoke::Vec2 position = current->getTouchPos();
    if (touchDelegate_) touchDelegate_->touchBegan(position);
    spoke::logDebug("%s position:%lf, %lf", __func__, position.x, position.y);
    setTouchStatus(position, true);
}

void InputLayer::onTouchesMoved(const std::vector<spoke::Touch*>& touches) {
    if (!isInGame()) return;
    if (touchDelegate_) touchDelegate_->touchesMoved(touches);
    for (spoke::Touch* touch : touches) {
        // A finger that went down before the run has no marker, and its moves are ignored.
        if (TouchPoint* marker = markerOf(touch->id)) marker->setTouchPos(touch->location);
    }
    // Reported even when only an older finger moved; the current position is then unchanged.
    TouchPoint* current = currentMarker();
    if (!current) return;
    spoke::Vec2 position = current->getTouchPos();
    if (touchDelegate_) touchDelegate_->touchMoved(position);
    setTouchStatus(position, true);
    setTouchMoved(position);
}

void InputLayer::onTouchesEnded(const std::vector<spoke::Touch*>& touches) {
    if (!isInGame()) {
        if (!started_) {
            // Set before asking, so isInGame() holds as soon as the ride starts. The starting lift
            // is not passed to the delegate, so it works no control.
            started_ = true;
            ride_->askToStart();
        } else {
            liftAfterTheRun(touches);
        }
        return;
    }
    if (touchDelegate_) touchDelegate_->touchesEnded(touches);
    forgetTouches(touches);
}

void InputLayer::onTouchesCancelled(const std::vector<spoke::Touch*>& touches) {
    // Unlike a lift, a cancelled touch before the run does not start it.
    if (!isInGame()) return;
    if (touchDelegate_) touchDelegate_->touchesCancelled(touches);
    forgetTouches(touches);
}

void InputLayer::forgetEveryTouch() {
    // With no finger recorded, the delegate must not be told of a lift.
    if (activeIds_.empty()) return;
    // Sized up front because lifted points into it, and growth would move the elements. Only the
    // ids are filled in, as dropMarkers reads nothing else.
    std::vector<spoke::Touch> fingers(activeIds_.size());
    std::vector<spoke::Touch*> lifted;
    for (std::size_t i = 0; i < fingers.size(); ++i) {
        fingers[i].id = activeIds_[i];
        lifted.push_back(&fingers[i]);
    }
    forgetTouches(lifted);
}

spoke::Vec2 InputLayer::dropMarkers(const std::vector<spoke::Touch*>& touches) {
    // Noted before the loop, because erasing ids changes which one is last.
    int currentId = activeIds_.empty() ? -1 : activeIds_.back();
    spoke::Vec2 endedPosition;
    for (spoke::Touch* touch : touches) {
        TouchPoint* marker = markerOf(touch->id);
        if (!marker) continue;
        // The position has to be read before the marker is removed and its reference dropped.
        if (touch->id == currentId) endedPosition = marker->getTouchPos();
        marker->removeFromParent(true);
        markers_.erase(touch->id);
        auto first = std::find(activeIds_.begin(), activeIds_.end(), touch->id);
        if (first != activeIds_.end()) activeIds_.erase(first);
    }
    // An id recorded twice loses only one entry above though its marker is gone; once no marker
    // remains, leftover ids are cleared too.
    if (markers_.empty()) activeIds_.clear();
    return endedPosition;
}

// A finger held through the fall comes up after it. The ride is over, so no lift presses a
// button again; the last one is reported, so the buttons are drawn let go when the finger
// comes up, not when the result screen comes.
void InputLayer::liftAfterTheRun(const std::vector<spoke::Touch*>& touches) {
    // Without a recorded finger there is no held button to let go, so later taps report nothing.
    if (markers_.empty()) return;
    spoke::Vec2 endedPosition = dropMarkers(touches);
    if (markers_.empty() && touchDelegate_) touchDelegate_->touchEnded(endedPosition);
}

// Control falls back to the newest finger still down, reported as a fresh press. With one finger
// on the left and a later one on the right, lifting the right one turns the status from Right to
// Left; lifting both gives None.
void InputLayer::forgetTouches(const std::vector<spoke::Touch*>& touches) {
    spoke::Vec2 endedPosition = dropMarkers(touches);
    if (TouchPoint* current = currentMarker()) {
        spoke::Vec2 position = current->getTouchPos();
        if (touchDelegate_) touchDelegate_->touchBegan(position);
        setTouchStatus(position, true);
        return;
    }
    if (touchDelegate_) touchDelegate_->touchEnded(endedPosition);
    setTouchStatus(endedPosition, false);
}
