#pragma once
#include "base/Ref.h"

#include <unordered_map>
#include <vector>

namespace spoke {

class Action;
class Node;

// Advances the running actions of every node once per frame (not while the main loop is
// paused). Actions of a node that is not on stage wait. A finished action is released.
class ActionRunner {
  public:
    static ActionRunner& shared();

    void run(Action* action, Node* target);
    void stop(Action* action);
    void stopAll(Node* target);
    void stopByTag(Node* target, int tag);
    Action* byTag(const Node* target, int tag) const;
    int count(const Node* target) const;
    // Total running actions of every node.
    std::size_t total() const;

    void tick(double dt);

  private:
    struct Entry {
        Node* target;
        Ref<Action> action;
        bool stopped;
    };
    std::vector<Entry> entries_; // in order of running
    std::vector<Entry> adding_;  // run during a tick; joins after it
    bool ticking_ = false;
};

} // namespace spoke
