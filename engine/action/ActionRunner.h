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

    // Starts the action on the node; it receives the time of every later tick. Null is ignored.
    void run(Action* action, Node* target);
    // Stops the action wherever it runs; an action not running is ignored.
    void stop(Action* action);
    void stopAll(Node* target);
    // Stops every action of the node with the tag.
    void stopByTag(Node* target, int tag);
    // The first running action of the node with the tag, or null.
    Action* byTag(const Node* target, int tag) const;
    int count(const Node* target) const;
    // Total running actions of every node.
    std::size_t total() const;

    // Steps every running action of the nodes on stage by dt seconds.
    void tick(double dt);
    // Actions run from now until the end of the next tick join after that tick. The scene
    // runner calls it before a frame's scheduler callbacks, so that what they start gets its
    // first time on the next frame, like anything else started during a frame.
    void holdNewActions() { ticking_ = true; }

  private:
    ActionRunner();
    struct Entry {
        Node* target;
        Ref<Action> action;
        bool stopped;
    };
    template <class Match> void stopWhere(Match match);
    void removeStopped();
    std::vector<Entry> entries_; // in order of running
    std::vector<Entry> adding_;  // run during a tick; joins after it
    std::vector<Entry> spare_;   // the stopped ones of the last sweep go here, released
    bool ticking_ = false;
    bool anyStopped_ = false; // an entry is marked stopped and not yet swept
};

} // namespace spoke
