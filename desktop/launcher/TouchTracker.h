#pragma once
#include "base/Geometry.h"
#include "runtime/Events.h"

#include <map>

namespace launcher {

// The fingers that are down, as a device reports them: each touch keeps where it started and
// where it was last, and every change is dispatched to the engine at once.
class TouchTracker {
  public:
    // A finger goes down at a point in design points. A finger already down under the same id
    // is lifted first (a device that lost an up event).
    void down(int id, spoke::Vec2 point);
    // These answer false (and dispatch nothing) when no finger with the id is down.
    bool move(int id, spoke::Vec2 point);
    bool up(int id, spoke::Vec2 point);
    bool cancel(int id, spoke::Vec2 point);
    // The finger comes up where it is.
    bool lift(int id);

    // Cancels every finger that is down (the app lost the screen).
    void cancelAll();

    bool isDown(int id) const { return touches_.count(id) != 0; }
    // The smallest id from `first` on that no finger uses.
    int freeId(int first) const;

  private:
    bool finish(int id, spoke::Vec2 point, spoke::TouchPhase phase);
    std::map<int, spoke::Touch> touches_;
};

} // namespace launcher
