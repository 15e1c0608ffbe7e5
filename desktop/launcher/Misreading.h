#pragma once
#include <cstdint>
#include <random>

namespace launcher {

// How far off a player's eye is, over time: a seeded error that wanders between -amplitude
// and +amplitude, taking a new direction every `period` seconds and sliding there smoothly,
// so that it misjudges a lean rather than making the picture jitter. The same seed gives the
// same error at the same times.
class Misreading {
  public:
    Misreading(uint32_t seed, float amplitude, double period);

    // The error at `seconds`; times must not go back.
    float at(double seconds);

  private:
    float draw();

    std::mt19937 random_;
    float amplitude_;
    double period_;
    double knotTime_ = 0; // the time of `from_`; `to_` comes one period later
    float from_, to_;
};

} // namespace launcher
