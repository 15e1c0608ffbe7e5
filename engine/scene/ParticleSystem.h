#pragma once
#include "base/Ref.h"
#include "scene/Node.h"

#include <random>
#include <string>
#include <vector>

namespace spoke {

class SpriteFrame;

// A particle emitter loaded from a property-list description (the keys are documented in
// docs/particles.md). Particles live in the emitter's parent space and are drawn in one
// batch. It emits while on stage for its duration (-1: for ever); a missing or malformed
// description is logged with its name and the system emits nothing.
class ParticleSystem : public Node {
  public:
    static ParticleSystem* createFromFile(const std::string& plistName);
    bool initWithFile(const std::string& plistName);

    void onEnterStage() override;
    void update(float dt) override;
    void draw(DrawList& list, const Transform& world) override;

    std::size_t liveParticleCount() const;
    bool isEmitting() const;
    // Restarts emission from time 0.
    void reset();

    struct Description;

  private:
    struct Particle;
    std::shared_ptr<Description> description_;
    std::vector<Particle> particles_;
    double elapsed_ = 0;
    double emitCarry_ = 0;
    std::mt19937 random_{12345};
};

} // namespace spoke
