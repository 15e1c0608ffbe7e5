#pragma once
#include <functional>
#include <string>
#include <vector>

namespace spoke {

class Node;

// Per-frame callbacks (a node's update) and keyed callbacks at an interval or once. Runs once
// per frame while the main loop runs; a node's callbacks wait while it is off stage. An
// interval callback keeps its period: the time left over after firing counts toward the next.
class Scheduler {
  public:
    // An interval callback is due once its elapsed time reaches the interval, give or take this.
    static constexpr double kTimeTolerance = 1e-9;

    static Scheduler& shared();

    // Calls target->update(dt) every frame from the next tick on; scheduling twice is ignored.
    void scheduleEveryFrame(Node* target);
    void unscheduleEveryFrame(Node* target);
    bool isScheduledEveryFrame(const Node* target) const;
    // Calls back with the time since the last call whenever `seconds` have passed (0: every
    // frame). repeatOnce: fire a single time after `seconds`, then forget the key.
    void schedule(Node* target, const std::string& key, float seconds, bool repeatOnce,
                  std::function<void(float)> callback);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    // Removes the node's per-frame update and every keyed callback of it.
    void unscheduleAll(Node* target);

    // Runs the per-frame updates, then the due callbacks, of the nodes on stage.
    void tick(float dt);

  private:
    Scheduler();
    struct Timer {
        Node* target;
        std::string key;
        double interval;
        double elapsed;
        bool once;
        bool removed;
        std::function<void(float)> callback;
    };
    void fire(Timer& timer);
    template <class Match> void removeTimersWhere(Match match);
    void removeStale();

    std::vector<Node*> everyFrame_; // null: unscheduled during a tick
    std::vector<Timer> timers_;
    std::vector<Timer> adding_; // scheduled during a tick; joins after it
    std::vector<Timer> stale_;  // room for removeStale, empty between calls
    bool ticking_ = false;
    bool anyRemoved_ = false; // something is marked removed and not yet swept
};

} // namespace spoke
