#pragma once
#include <vector>

namespace spoke {

class Object;

// Holds the creation reference of new objects until the end of the frame.
class ReleasePool {
  public:
    // The process-wide pool.
    static ReleasePool& shared();

    // Takes over one reference of the object.
    void add(Object* object);
    // Releases every object handed over since the last drain (once per frame).
    void drain();
    // Number of objects waiting for the next drain.
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Object*> objects_;
    std::vector<Object*> draining_;
};

} // namespace spoke
