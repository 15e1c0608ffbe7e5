#pragma once
#include "base/Ref.h"
#include "scene/Node.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace spoke {

class SpriteFrame;

// A particle emitter loaded from a property-list description (the keys are documented in
// docs/particles.md). Particles live in the emitter's parent space, so moving the emitter
// leaves the live ones where they are, and are drawn in one batch. It emits while on stage for
// its duration (-1: for ever), with a fixed random seed so every run looks the same; a missing
// or malformed description is logged with its name and the system emits nothing, and a number
// outside its key's range is logged and keeps its default.
class ParticleSystem : public Node {
  public:
    // A system from the description resource; one that emits nothing when the description is
    // missing or malformed (logged), so a missing effect never takes the screen down.
    static ParticleSystem* createFromFile(const std::string& plistName);
    ParticleSystem();
    bool initWithFile(const std::string& plistName);

    void onEnterStage() override;
    void update(float dt) override;
    void draw(DrawList& list, const Transform& world) override;

    std::size_t liveParticleCount() const { return particles_.size(); }
    // Particles emitted since the start (or the last reset).
    std::size_t emittedParticleCount() const { return emitted_; }
    bool isEmitting() const;
    // Restarts emission from time 0 with no live particles.
    void reset();

    struct Description;

  private:
    struct Particle {
        Vec2 position, velocity; // parent space, points and points/s
        float age, life;         // seconds
        float startSize, endSize;
        float startColour[4], endColour[4];
        float startRotation, endRotation;
    };
    void age(float dt);
    void emit(float dt);
    void spawn();
    float spread(); // uniform in [-1, 1]

    std::shared_ptr<Description> description_;
    std::vector<Particle> particles_;
    double elapsed_ = 0;
    double emitCarry_ = 0;
    std::size_t emitted_ = 0;
    std::mt19937 random_{12345};
};

} // namespace spoke
