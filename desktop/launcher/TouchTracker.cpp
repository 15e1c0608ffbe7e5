/*
 * Keeps a map of the fingers that are down and sends each change to the recorder, if one is
 * active, and then to the event dispatcher. Up, cancel, lift and cancelAll share finish, so an
 * ended touch leaves the map in one place.
 */
#include "launcher/TouchTracker.h"

#include "launcher/InputRecorder.h"

namespace launcher {
namespace {

void dispatch(spoke::TouchPhase phase, const spoke::Touch& touch) {
    if (InputRecorder* recorder = InputRecorder::active()) recorder->touch(phase, touch);
    spoke::EventDispatcher::shared().dispatchTouches(phase, {touch});
}

} // namespace

void TouchTracker::down(int id, spoke::Vec2 point) {
    // Without this the game would get a second Began for the id with no end to the first.
    if (isDown(id)) finish(id, touches_[id].location, spoke::TouchPhase::Ended);
    spoke::Touch touch;
    touch.id = id;
    touch.location = touch.previousLocation = touch.startLocation = point;
    touches_[id] = touch;
    dispatch(spoke::TouchPhase::Began, touch);
}

bool TouchTracker::move(int id, spoke::Vec2 point) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return false;
    it->second.previousLocation = it->second.location;
    it->second.location = point;
    dispatch(spoke::TouchPhase::Moved, it->second);
    return true;
}

bool TouchTracker::up(int id, spoke::Vec2 point) {
    return finish(id, point, spoke::TouchPhase::Ended);
}

bool TouchTracker::cancel(int id, spoke::Vec2 point) {
    return finish(id, point, spoke::TouchPhase::Cancelled);
}

bool TouchTracker::finish(int id, spoke::Vec2 point, spoke::TouchPhase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return false;
    // Copied because erase destroys the entry, and erased before the dispatch so a handler that
    // asks isDown finds the finger gone.
    spoke::Touch touch = it->second;
    touches_.erase(it);
    touch.previousLocation = touch.location;
    touch.location = point;
    dispatch(phase, touch);
    return true;
}

bool TouchTracker::lift(int id) {
    auto it = touches_.find(id);
    return it != touches_.end() && finish(id, it->second.location, spoke::TouchPhase::Ended);
}

void TouchTracker::cancelAll() {
    // Starts from begin() each time because finish erases the entry; that is also what ends the
    // loop.
    while (!touches_.empty()) {
        auto first = touches_.begin();
        finish(first->first, first->second.location, spoke::TouchPhase::Cancelled);
    }
}

int TouchTracker::freeId(int first) const {
    int id = first;
    // With 0, 1 and 3 down, freeId(0) gives 2.
    while (isDown(id))
        ++id;
    return id;
}

} // namespace launcher
