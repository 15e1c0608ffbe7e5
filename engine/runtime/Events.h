#pragma once
#include "base/Geometry.h"
#include "base/Object.h"
#include "base/Ref.h"

#include <functional>
#include <vector>

namespace spoke {

class Node;
class Scene;

// One finger. Locations are in design points of the world (origin bottom-left).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

enum class Key { Back, Menu, Left, Right, Other };

class Listener : public Object {
  public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    Node* owner() const { return owner_; }

  private:
    friend class EventDispatcher;
    Node* owner_ = nullptr;
    bool enabled_ = true;
    bool registered_ = false;
};

// Touch listener in one of two modes. All at once: the four touches callbacks receive every
// touch of an event that no one-by-one listener swallowed. One by one: touchBegan is asked
// for each touch; a touch it claims (returns true) goes on to its moved/ended/cancelled
// callbacks, and with swallowing on no listener below receives it at all.
class TouchListener : public Listener {
  public:
    enum class Mode { AllAtOnce, OneByOne };
    static TouchListener* createAllAtOnce();
    static TouchListener* createOneByOne();
    Mode mode() const { return mode_; }

    using TouchesCallback = std::function<void(const std::vector<Touch*>& touches)>;
    TouchesCallback touchesBegan, touchesMoved, touchesEnded, touchesCancelled;

    std::function<bool(Touch* touch)> touchBegan;
    std::function<void(Touch*touch)> touchMoved, touchEnded, touchCancelled;
    bool swallowsTouches() const { return swallow_; }
    void setSwallowTouches(bool on) { swallow_ = on; }

  private:
    explicit TouchListener(Mode mode) : mode_(mode) {}
    friend class EventDispatcher;
    Mode mode_;
    bool swallow_ = false;
    std::vector<int> claimed_; // ids of touches claimed by a one-by-one listener
};

// The Android keys (back, menu) and the arrow keys of the desktop.
class KeyListener : public Listener {
  public:
    static KeyListener* create();
    std::function<void(Key key)> keyPressed, keyReleased;

  private:
    KeyListener() = default;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Delivers touches and keys to listeners at the scene-graph priority of their owner node: the
// node drawn on top is asked first. Only listeners whose owner is on stage and visible (with
// all its ancestors) take part. Dispatch goes on while the main loop is paused.
class EventDispatcher {
  public:
    static EventDispatcher& shared();

    // Registers a listener owned by a node (retained until removed). A null listener or owner,
    // or a listener registered already, is ignored.
    void addListener(Listener* listener, Node* owner);
    // Unregisters and releases the listener; one not registered is ignored.
    void removeListener(Listener* listener);
    // Removes every listener owned by the node (not those of its children).
    void removeListenersFor(Node* owner);
    std::size_t listenerCount() const { return listeners_.size(); }

    // Touches and keys are dispatched against the stage's tree: the scene runner names its
    // running scene here each time it changes (null when none runs). Not owned.
    void setStage(Scene* scene) { stage_ = scene; }
    void dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches);
    void dispatchKey(Key key, bool pressed);

    // Off during scene transitions: touches and keys are dropped.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

  private:
    // The listeners taking part now, the one whose owner is drawn last first.
    std::vector<Ref<Listener>> inPriorityOrder() const;
    template <class Match> void removeWhere(Match match);
    std::vector<Ref<Listener>> listeners_; // in order of registration
    Scene* stage_ = nullptr;
    bool enabled_ = true;
};

} // namespace spoke
