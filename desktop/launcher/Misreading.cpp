#include "launcher/Misreading.h"

namespace launcher {
namespace {

// The generator's top 24 bits as a fraction of one, the same on every machine (the standard
// library's distributions are not).
constexpr float kFractionOfTop24Bits = 1.0f / (1 << 24);

} // namespace

Misreading::Misreading(uint32_t seed, float amplitude, double period)
    : random_(seed), amplitude_(amplitude), period_(period) {
    from_ = draw();
    to_ = draw();
}

float Misreading::at(double seconds) {
    while (seconds >= knotTime_ + period_) {
        knotTime_ += period_;
        from_ = to_;
        to_ = draw();
    }
    const float along = static_cast<float>((seconds - knotTime_) / period_);
    return from_ + (to_ - from_) * along;
}

float Misreading::draw() {
    const float fraction = static_cast<float>(random_() >> 8) * kFractionOfTop24Bits;
    return (2 * fraction - 1) * amplitude_;
}

} // namespace launcher
