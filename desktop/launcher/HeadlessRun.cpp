/*
 * Runs the game without a window, frame by frame at a fixed delta, so that a run can be repeated.
 * The script player and the closing loop both advance the game through one runFrame function,
 * which also feeds the autopilot or recorder hook. A quit request or a stop signal ends both
 * loops.
 */
#include "launcher/HeadlessRun.h"

#include "launcher/HostRequests.h"
#include "launcher/ScriptPlayer.h"
#include "launcher/StopSignals.h"
#include "runtime/SceneRunner.h"

#include <cmath>
#include <utility>

namespace launcher {
namespace {

// The host finished the app, or a stop signal came.
bool runEnds() {
    return quitRequested() || StopSignals::received() != 0;
}

} // namespace

// Stops at the first command that is not a store: of store, store, wait, store, the first two are
// written and removed, and the last stays to be played on its own frame.
void writeLeadingStores(std::vector<ScriptCommand>& script) {
    std::size_t count = 0;
    while (count < script.size() && ScriptPlayer::store(script[count]))
        ++count;
    script.erase(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(count));
}

HeadlessOutcome runHeadless(const HeadlessPlan& plan) {
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    // Time follows the frame number alone: frame 90 reads as 1500 ms however long the run really
    // took.
    setHostClock([&runner] {
        return std::llround(static_cast<double>(runner.frameNumber()) * kHeadlessFrameSeconds * 1000);
    });
    float nextDelta = kHeadlessFrameSeconds;
    auto runFrame = [&runner, &plan, &nextDelta] {
        // One script line can run many frames, so the end is tested here too; the rest of such a
        // line then runs none.
        if (runEnds()) return;
        // A delta set by the script serves one frame, and the exchange puts the usual one back.
        const float dt = std::exchange(nextDelta, kHeadlessFrameSeconds);
        if (plan.beforeFrame) plan.beforeFrame(dt);
        runner.frame(dt);
    };
    ScriptPlayer script(runFrame, plan.screenshotDir);
    script.setDeltaHandler([&nextDelta](float seconds) { nextDelta = seconds; });
    std::size_t next = 0;
    // The index moves on before the line plays, so the line that brings the quit counts as
    // started: a quit in the 4th of 10 lines leaves 6 not run.
    while (next < plan.script.size() && !runEnds())
        script.play(plan.script[next++]);
    HeadlessOutcome outcome;
    if (quitRequested()) {
        outcome.linesNotRun = plan.script.size() - next;
        // The trace's number of the frame the quit came in: no frame ran after it.
        outcome.quitFrame = runner.frameNumber();
    }
    // The total includes the script's frames: with 100 asked for and 40 played, 60 more run.
    const long total = plan.frames >= 0 ? plan.frames : (plan.hasScript ? 0 : kDefaultFrames);
    while (static_cast<long>(runner.frameNumber()) < total && !runEnds())
        runFrame();
    setHostClock(nullptr);
    outcome.failedLines = script.failedLines();
    return outcome;
}

} // namespace launcher
