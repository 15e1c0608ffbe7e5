#pragma once

#include <utility>
// Reference-counted objects. A factory hands a new object to the release pool, which drops
// that first reference when the scene runner drains it at the end of the frame; whoever keeps
// the object (a parent node, a cache, an action) takes a reference of its own with retain().

namespace spoke {

class Object {
  public:
    Object() { ++live_; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { --live_; }

    // Takes one more reference.
    void retain() { ++refs_; }
    // Drops one reference; deletes the object when it was the last.
    void release();
    // Number of references held now.
    int referenceCount() const { return refs_; }
    // Number of objects alive in the process; a screen that comes and goes leaves it unchanged.
    static long liveCount() { return live_; }

  private:
    int refs_ = 1;
    static inline long live_ = 0;
};

// Hands a freshly made object (holding its single creation reference) to the release pool and
// returns it. Null stays null.
template <class T> T* pooled(T* object);

// Runs init() on a freshly allocated T with the given arguments: on success the object goes to
// the release pool and is returned, on failure it is deleted and null is returned.
template <class T, class... Params, class... Args>
T* makePooled(T* fresh, bool (T::*init)(Params...), Args&&... args);

} // namespace spoke

#include "base/ReleasePool.h"

namespace spoke {

template <class T> T* pooled(T* object) {
    if (object) ReleasePool::shared().add(object);
    return object;
}

template <class T, class... Params, class... Args>
T* makePooled(T* fresh, bool (T::*init)(Params...), Args&&... args) {
    if (!fresh) return nullptr;
    if (!(fresh->*init)(std::forward<Args>(args)...)) {
        delete fresh;
        return nullptr;
    }
    return pooled(fresh);
}

} // namespace spoke
