// The particle description reader: any bytes as a description, then two seconds of frames and
// a draw. A description never hangs a frame nor keeps more particles than the particle limit.
#include "Assets.h"
#include "Harness.h"

#include "base/Ref.h"
#include "render/DrawList.h"
#include "scene/ParticleSystem.h"

#include <string>

namespace {

constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kFrames = 120;
// The most particles one system keeps, whatever its description asks for.
constexpr std::size_t kParticleLimit = 10000;

const std::string& descriptionPath() {
    static const std::string path = [] {
        fuzz::captureLog();
        fuzz::useGameAssets();
        return fuzz::scratchFolder() + "/fuzz_particle.plist";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startInput();
    const std::string& path = descriptionPath();
    fuzz::writeFile(path, data, size);
    spoke::Ref<spoke::ParticleSystem> system(spoke::ParticleSystem::createFromFile(path));
    if (!system) fuzz::fail("no particle system made from a description");
    spoke::DrawList list;
    for (int frame = 0; frame < kFrames; ++frame) {
        system->update(kFrameSeconds);
        if (system->liveParticleCount() > kParticleLimit)
            fuzz::fail("more live particles than the limit", std::to_string(system->liveParticleCount()));
    }
    system->draw(list, spoke::Transform::identity());
    if (list.quadCount() != system->liveParticleCount()) fuzz::fail("a live particle was not drawn");
    fuzz::endInput();
    return 0;
}
