#include "runtime/Events.h"

#include "scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace spoke {

namespace {

// The visible nodes of a tree in the order they are drawn: children with a negative z-order
// before their parent, the rest after it. An invisible node hides its whole subtree.
void appendDrawingOrder(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible()) return;
    const std::vector<Node*>& children = node->children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i)
        appendDrawingOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        appendDrawingOrder(children[i], out);
}

} // namespace

TouchListener* TouchListener::createAllAtOnce() {
    return pooled(new TouchListener(Mode::AllAtOnce));
}

TouchListener* TouchListener::createOneByOne() {
    return pooled(new TouchListener(Mode::OneByOne));
}

KeyListener* KeyListener::create() {
    return pooled(new KeyListener);
}

EventDispatcher& EventDispatcher::shared() {
    // Never destroyed: nodes released during exit still remove their listeners here.
    static auto* dispatcher = new EventDispatcher;
    return *dispatcher;
}

void EventDispatcher::addListener(Listener* listener, Node* owner) {
    if (!listener || !owner || listener->registered_) return;
    listener->owner_ = owner;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeListener(Listener* listener) {
    removeWhere([listener](const Listener& l) { return &l == listener; });
}

void EventDispatcher::removeListenersFor(Node* owner) {
    removeWhere([owner](const Listener& l) { return l.owner_ == owner; });
}

template <class Match> void EventDispatcher::removeWhere(Match match) {
    // Releasing a listener can destroy nodes its callbacks hold, whose destructors call back in
    // here: the list is settled before anything is released.
    std::vector<Ref<Listener>> removed;
    std::size_t kept = 0;
    for (Ref<Listener>& ref : listeners_) {
        if (match(*ref)) {
            ref->registered_ = false;
            ref->owner_ = nullptr;
            removed.push_back(std::move(ref));
        } else {
            listeners_[kept++] = std::move(ref);
        }
    }
    listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(kept), listeners_.end());
}

std::vector<Ref<Listener>> EventDispatcher::inPriorityOrder() const {
    Scene* scene = stage_;
    if (!scene || listeners_.empty()) return {};
    std::vector<Node*> drawn;
    appendDrawingOrder(scene, drawn);
    std::unordered_map<const Node*, std::size_t> rankOf; // 0: drawn last, on top
    for (std::size_t i = 0; i < drawn.size(); ++i)
        rankOf[drawn[i]] = drawn.size() - 1 - i;

    std::vector<std::pair<std::size_t, Listener*>> ranked;
    for (const Ref<Listener>& listener : listeners_) {
        auto found = rankOf.find(listener->owner_);
        if (found != rankOf.end() && found->first->isOnStage())
            ranked.emplace_back(found->second, listener.get());
    }
    // Listeners of one node keep their order of registration.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Ref<Listener>> order;
    order.reserve(ranked.size());
    for (const auto& entry : ranked)
        order.emplace_back(entry.second);
    return order;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches) {
    if (!enabled_ || touches.empty()) return;
    // The snapshot keeps every listener alive while callbacks add or remove listeners; a removed
    // one is skipped from then on.
    const std::vector<Ref<Listener>> order = inPriorityOrder();
    auto takesPart = [](const Listener& l) { return l.registered_ && l.enabled_; };

    // Offers one touch to a one-by-one listener; true when the listener holds the touch.
    auto offer = [phase](TouchListener& l, Touch& touch) {
        auto held = std::find(l.claimed_.begin(), l.claimed_.end(), touch.id);
        if (phase == TouchPhase::Began) {
            // A new touch with a known id ends whatever that id meant before.
            if (held != l.claimed_.end()) l.claimed_.erase(held);
            if (!l.touchBegan || !l.touchBegan(&touch)) return false;
            l.claimed_.push_back(touch.id);
            return true;
        }
        if (held == l.claimed_.end()) return false;
        if (phase == TouchPhase::Moved) {
            if (l.touchMoved) l.touchMoved(&touch);
            return true;
        }
        l.claimed_.erase(held);
        auto& callback = phase == TouchPhase::Ended ? l.touchEnded : l.touchCancelled;
        if (callback) callback(&touch);
        return true;
    };

    std::vector<Touch> remaining = touches;
    for (const Ref<Listener>& ref : order) {
        auto* listener = dynamic_cast<TouchListener*>(ref.get());
        if (!listener || listener->mode_ != TouchListener::Mode::OneByOne) continue;
        for (std::size_t i = 0; i < remaining.size() && takesPart(*listener);) {
            if (offer(*listener, remaining[i]) && listener->swallow_)
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }

    for (const Ref<Listener>& ref : order) {
        if (remaining.empty()) return;
        auto* listener = dynamic_cast<TouchListener*>(ref.get());
        if (!listener || listener->mode_ != TouchListener::Mode::AllAtOnce || !takesPart(*listener)) continue;
        const TouchListener::TouchesCallback* callback = nullptr;
        switch (phase) {
        case TouchPhase::Began:
            callback = &listener->touchesBegan;
            break;
        case TouchPhase::Moved:
            callback = &listener->touchesMoved;
            break;
        case TouchPhase::Ended:
            callback = &listener->touchesEnded;
            break;
        case TouchPhase::Cancelled:
            callback = &listener->touchesCancelled;
            break;
        }
        if (!*callback) continue;
        std::vector<Touch*> pointers;
        pointers.reserve(remaining.size());
        for (Touch& touch : remaining)
            pointers.push_back(&touch);
        (*callback)(pointers);
    }
}

void EventDispatcher::dispatchKey(Key key, bool pressed) {
    if (!enabled_) return;
    const std::vector<Ref<Listener>> order = inPriorityOrder();
    for (const Ref<Listener>& ref : order) {
        auto* listener = dynamic_cast<KeyListener*>(ref.get());
        if (!listener || !listener->registered_ || !listener->enabled_) continue;
        auto& callback = pressed ? listener->keyPressed : listener->keyReleased;
        if (callback) callback(key);
    }
}

} // namespace spoke
