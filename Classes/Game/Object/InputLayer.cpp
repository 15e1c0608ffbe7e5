/*
 * Turns raw multi-touch events into one current finger and passes both to the delegate. Before the
 * run, the first lift starts the scene; during it, fingers going down are recorded in a shared
 * book, moves update their markers, and lifts or cancellations go through forgetTouches, which
 * picks the next current finger. Each change of the current finger ends in setTouchStatus, which
 * turns its position into a side of the window. Switching touch off takes the same path for the
 * fingers still recorded.
 */
#include "Game/Object/InputLayer.h"

#include "Game/GameScene.h"
#include "Game/Object/TouchDelegate.h"
#include "Game/Object/TouchPoint.h"
#include "base/Log.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int kMarkerZOrder = 1;

// The fingers that are down, shared by every input layer: markers by touch id (each holding a
// reference) and the ids in the order the fingers went down, the current one last.
struct TouchBook {
    std::unordered_map<int, spoke::Ref<TouchPoint>> markers;
    std::vector<int> activeIds;

    TouchPoint* marker(int id) const {
        auto found = markers.find(id);
        return found == markers.end() ? nullptr : found->second.get();
    }
    TouchPoint* current() const { return activeIds.empty() ? nullptr : marker(activeIds.back()); }
    void clear() {
        markers.clear();
        activeIds.clear();
    }
};

// Created on first use and kept until the program ends, so it outlasts the individual layers that
// share it.
TouchBook& touchBook() {
    static TouchBook book;
    return book;
}

} // namespace

InputLayer* InputLayer::create() {
    return spoke::makePooled(new InputLayer(), &InputLayer::init);
}

InputLayer::InputLayer() {
    // Starts with no fingers recorded. The book is shared, so creating a layer also wipes what an
    // older layer had recorded.
    touchBook().clear();
}

InputLayer::~InputLayer() {
    // The listener's callbacks hold this layer as a plain pointer and must not be called once it
    // is gone.
    if (listener_) spoke::EventDispatcher::shared().removeListener(listener_.get());
}

bool InputLayer::init() {
    if (!Layer::init()) return false;
    // touchEnabled_ starts as false, so this call passes the guard in setTouchEnabled and
    // registers the listener.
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
    GameScene* scene = GameScene::sharedGameScene();
    // started_ belongs to this layer: a run started by calling the scene's gameStart directly does
    // not count here.
    return started_ && scene && scene->getIsGameStart() && !scene->getIsGameOver();
}

std::size_t InputLayer::activeTouchCount() {
    return touchBook().activeIds.size();
}

void InputLayer::setTouchStatus(spoke::Vec2 position, bool touching) {
    TouchStatus status = TouchStatus::None;
    if (touching) {
        float middle = spoke::SceneRunner::shared().windowSize().width * 0.5f;
        // The exact middle counts as left: in a window 640 wide, x = 320 is Left and x = 321 is
        // Right.
        status = position.x > middle ? TouchStatus::Right : TouchStatus::Left;
    }
    // The delegate gets the status on each evaluation, but changeTouchStatus below only when it
    // differs from the last one. touchStatus_ still holds the old value during this call.
    if (touchDelegate_) touchDelegate_->setTouchStatus(status);
    if (status == touchStatus_) return;
    touchStatus_ = status;
    if (touchDelegate_) touchDelegate_->changeTouchStatus(status);
}

void InputLayer::setTouchMoved(spoke::Vec2 position) {
    spoke::Vec2 delta;
    // (0, 0) means that no move has been reported yet. Moves to (100, 50) and then (110, 50)
    // report (0, 0) and (10, 0).
    if (lastMovedPosition_.length() != 0) delta = position - lastMovedPosition_;
    lastMovedPosition_ = position;
    if (touchDelegate_) touchDelegate_->changeTouchMoved(delta);
}

void InputLayer::onTouchesBegan(const std::vector<spoke::Touch*>& touches) {
    if (!isInGame()) return;
    if (touchDelegate_) touchDelegate_->touchesBegan(touches);
    auto& book = touchBook();
    for (spoke::Touch* touch : touches) {
        TouchPoint* marker = TouchPoint::touchPointWithParent(this);
        marker->setTouchPos(touch->location);
        marker->setTouchColor(TouchPoint::colourForTouchId(touch->id));
        addChild(marker, kMarkerZOrder);
        book.markers[touch->id] = marker;
        book.activeIds.push_back(touch->id);
    }
    // When several fingers land in one event, the last in the list becomes the current one.
    TouchPoint* current = book.current();
    if (!current) return;
    spoke::Vec2 position = current->getTouchPos();
    if (touchDelegate_) touchDelegate_->touchBegan(position);
    spoke::logDebug("%s position:%lf, %lf", __func__, position.x, position.y);
    setTouchStatus(position, true);
}

void InputLayer::onTouchesMoved(const std::vector<spoke::Touch*>& touches) {
    if (!isInGame()) return;
    if (touchDelegate_) touchDelegate_->touchesMoved(touches);
    auto& book = touchBook();
    for (spoke::Touch* touch : touches) {
        // A finger that went down before the run has no marker, so its moves change nothing here.
        if (TouchPoint* marker = book.marker(touch->id)) marker->setTouchPos(touch->location);
    }
    // The current finger's position is reported even when the event moved just another finger.
    TouchPoint* current = book.current();
    if (!current) return;
    spoke::Vec2 position = current->getTouchPos();
    if (touchDelegate_) touchDelegate_->touchMoved(position);
    setTouchStatus(position, true);
    setTouchMoved(position);
}

void InputLayer::onTouchesEnded(const std::vector<spoke::Touch*>& touches) {
    if (!isInGame()) {
        GameScene* scene = GameScene::sharedGameScene();
        if (!started_ && scene) {
            // Set before the call, so the scene cannot be started a second time by this layer. It
            // stays true after the fall, and later lifts then do nothing.
            started_ = true;
            scene->gameStart();
        }
        return;
    }
    if (touchDelegate_) touchDelegate_->touchesEnded(touches);
    forgetTouches(touches);
}

void InputLayer::onTouchesCancelled(const std::vector<spoke::Touch*>& touches) {
    if (!isInGame()) return;
    if (touchDelegate_) touchDelegate_->touchesCancelled(touches);
    forgetTouches(touches);
}

void InputLayer::forgetEveryTouch() {
    auto& book = touchBook();
    if (book.activeIds.empty()) return;
    // forgetTouches reads nothing but the id of a touch, so filling in the ids is enough. The
    // vector gets its full size first, because growing it later would invalidate the pointers
    // collected in lifted.
    std::vector<spoke::Touch> fingers(book.activeIds.size());
    std::vector<spoke::Touch*> lifted;
    for (std::size_t i = 0; i < fingers.size(); ++i) {
        fingers[i].id = book.activeIds[i];
        lifted.push_back(&fingers[i]);
    }
    forgetTouches(lifted);
}

void InputLayer::forgetTouches(const std::vector<spoke::Touch*>& touches) {
    auto& book = touchBook();
    // Noted before the loop, which removes ids and would change which finger is last.
    int currentId = book.activeIds.empty() ? -1 : book.activeIds.back();
    spoke::Vec2 endedPosition;
    for (spoke::Touch* touch : touches) {
        TouchPoint* marker = book.marker(touch->id);
        if (!marker) continue;
        // Read while the marker is still in the book; the lines below give it up.
        if (touch->id == currentId) endedPosition = marker->getTouchPos();
        marker->removeFromParent(true);
        book.markers.erase(touch->id);
        auto first = std::find(book.activeIds.begin(), book.activeIds.end(), touch->id);
        if (first != book.activeIds.end()) book.activeIds.erase(first);
    }
    // Clears ids left without a marker, such as the second entry of an id that went down twice.
    if (book.markers.empty()) book.activeIds.clear();
    // Another finger is still down and takes over as if it had just landed. With fingers 3 and 5
    // down in that order, lifting 5 makes 3 current and reports touchBegan at its last known
    // position; touchEnded waits until no finger is left.
    if (TouchPoint* current = book.current()) {
        spoke::Vec2 position = current->getTouchPos();
        if (touchDelegate_) touchDelegate_->touchBegan(position);
        setTouchStatus(position, true);
        return;
    }
    if (touchDelegate_) touchDelegate_->touchEnded(endedPosition);
    setTouchStatus(endedPosition, false);
}
