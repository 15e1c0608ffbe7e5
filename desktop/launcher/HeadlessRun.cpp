#include "launcher/HeadlessRun.h"

#include "launcher/HostRequests.h"
#include "launcher/ScriptPlayer.h"
#include "launcher/StopSignals.h"
#include "runtime/SceneRunner.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace launcher {
namespace {

// The host finished the app, or a stop signal came.
bool runEnds() {
    return quitRequested() || StopSignals::received() != 0;
}

} // namespace

void writeLeadingStores(std::vector<ScriptCommand>& script) {
    std::size_t count = 0;
    while (count < script.size() && ScriptPlayer::store(script[count]))
        ++count;
    script.erase(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(count));
}

int runHeadless(const HeadlessPlan& plan) {
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    setHostClock([&runner] {
        return std::llround(static_cast<double>(runner.frameNumber()) * kHeadlessFrameSeconds * 1000);
    });
    float nextDelta = kHeadlessFrameSeconds;
    auto runFrame = [&runner, &plan, &nextDelta] {
        if (runEnds()) return;
        const float dt = std::exchange(nextDelta, kHeadlessFrameSeconds);
        if (plan.beforeFrame) plan.beforeFrame(dt);
        runner.frame(dt);
        const long done = static_cast<long>(runner.frameNumber());
        if (plan.screenshotEvery > 0 && done % plan.screenshotEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%05ld", done);
            writeScreenshot(plan.screenshotDir, name);
        }
    };
    ScriptPlayer script(runFrame, plan.screenshotDir);
    script.setDeltaHandler([&nextDelta](float seconds) { nextDelta = seconds; });
    for (std::size_t i = 0; i < plan.script.size() && !runEnds(); ++i)
        script.play(plan.script[i]);
    const long total = plan.frames >= 0 ? plan.frames : (plan.hasScript ? 0 : kDefaultFrames);
    while (static_cast<long>(runner.frameNumber()) < total && !runEnds())
        runFrame();
    setHostClock(nullptr);
    return script.failedLines();
}

} // namespace launcher
