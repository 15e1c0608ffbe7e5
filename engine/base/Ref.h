#pragma once
#include <utility>

namespace spoke {

// A strong reference to an Object: retains on copy, releases on destruction.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(T* object) : p_(object) {
        if (p_) p_->retain();
    }
    Ref(const Ref& other) : Ref(other.p_) {}
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Ref& operator=(Ref other) {
        std::swap(p_, other.p_);
        return *this;
    }
    ~Ref() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

} // namespace spoke
