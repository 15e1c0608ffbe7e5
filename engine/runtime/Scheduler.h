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
    static Scheduler& shared();

    void scheduleEveryFrame(Node* target);
    void unscheduleEveryFrame(Node* target);
    bool isScheduledEveryFrame(const Node* target) const;
    // repeatOnce: fire a single time after `seconds`, then forget the key.
    void schedule(Node* target, const std::string& key, float seconds, bool repeatOnce,
                  std::function<void(float)> callback);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void unscheduleAll(Node* target);

    void tick(float dt);

  private:
    struct Timer {
        Node* target;
        std::string key;
        double interval;
        double elapsed;
        bool once;
        bool removed;
        std::function<void(float)> callback;
    };
    std::vector<Node*> everyFrame_;
    std::vector<Timer> timers_;
    std::vector<Timer> adding_;
    bool ticking_ = false;
};

} // namespace spoke
