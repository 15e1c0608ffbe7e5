#include "base/Object.h"

namespace spoke {

void Object::release() {
    if (--refs_ == 0) delete this;
}

ReleasePool& ReleasePool::shared() {
    // Never destroyed: objects still waiting at exit may reach caches that are already gone,
    // so they stay where they are, reachable, until the process ends.
    static ReleasePool* pool = new ReleasePool;
    return *pool;
}

void ReleasePool::add(Object* object) {
    objects_.push_back(object);
}

void ReleasePool::drain() {
    // Releasing may destroy objects whose destructors make new pooled objects: those wait for
    // the next drain. The two vectors swap so a steady frame allocates nothing.
    draining_.swap(objects_);
    for (Object* object : draining_)
        object->release();
    draining_.clear();
}

} // namespace spoke
