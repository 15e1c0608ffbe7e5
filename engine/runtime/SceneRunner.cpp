#include "runtime/SceneRunner.h"

#include "action/ActionRunner.h"
#include "base/ReleasePool.h"
#include "render/DrawList.h"
#include "render/Renderer.h"
#include "runtime/Events.h"
#include "runtime/Scheduler.h"
#include "runtime/View.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace spoke {

namespace {

// A fade is over once its elapsed time reaches its length, give or take this.
constexpr double kFadeTolerance = 1e-9;
constexpr std::size_t kReservedQuads = 256;

// A replacement is usually asked for by a callback of the scene being replaced, so the scene
// must outlive that callback: it is freed when the frame ends.
void releaseAtFrameEnd(const Ref<Scene>& scene) {
    scene->retain();
    ReleasePool::shared().add(scene.get());
}

void leaveStage(Scene* scene) {
    scene->onLeaveStage();
    scene->cleanup();
}

} // namespace

struct SceneRunner::Fade {
    Ref<Scene> outgoing;
    double duration;
    double elapsed;
    Rgb colour;
    bool startedInUpdate; // by a callback of this frame: its time starts with the next frame
};

SceneRunner& SceneRunner::shared() {
    // Never destroyed: scenes still running at exit are not torn down after the engine's other
    // singletons.
    static auto* runner = new SceneRunner;
    return *runner;
}

SceneRunner::SceneRunner() : drawList_(std::make_unique<DrawList>()) {
    // A busy screen's worth, so that the first frames of a screen busier than the last do not
    // grow the list.
    drawList_->reserve(kReservedQuads);
}

SceneRunner::~SceneRunner() = default;

void SceneRunner::setView(std::unique_ptr<View> view) {
    view_ = std::move(view);
}

Size SceneRunner::windowSize() const {
    return view_ ? view_->designSize() : Size{};
}

void SceneRunner::runFirstScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    setRunning(scene);
    scene->onEnterStage();
    scene->onEntryTransitionFinished();
}

void SceneRunner::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runFirstScene(scene);
        return;
    }
    finishFade();
    if (scene == running_.get()) return;
    Ref<Scene> old = running_;
    setRunning(scene);
    old->onExitTransitionStarted();
    leaveStage(old.get());
    releaseAtFrameEnd(old);
    scene->onEnterStage();
    scene->onEntryTransitionFinished();
}

void SceneRunner::replaceSceneWithFade(Scene* scene, float seconds, Rgb colour) {
    if (!scene) return;
    if (!running_ || !(seconds > 0)) {
        replaceScene(scene);
        return;
    }
    finishFade();
    if (scene == running_.get()) return;
    Ref<Scene> old = running_;
    fade_ = std::make_unique<Fade>(Fade{old, seconds, 0.0, colour, updating_});
    setRunning(scene);
    EventDispatcher::shared().setEnabled(false);
    old->onExitTransitionStarted();
    scene->onEnterStage();
}

void SceneRunner::setRunning(Scene* scene) {
    running_ = scene;
    EventDispatcher::shared().setStage(scene);
}

Scene* SceneRunner::runningScene() const {
    return running_.get();
}

bool SceneRunner::isInTransition() const {
    return fade_ != nullptr;
}

void SceneRunner::advanceFade(double dt) {
    fade_->elapsed += dt;
    if (fade_->elapsed >= fade_->duration - kFadeTolerance) finishFade();
}

void SceneRunner::finishFade() {
    if (!fade_) return;
    std::unique_ptr<Fade> fade = std::move(fade_);
    leaveStage(fade->outgoing.get());
    releaseAtFrameEnd(fade->outgoing);
    EventDispatcher::shared().setEnabled(true);
    if (running_) running_->onEntryTransitionFinished();
}

void SceneRunner::pauseMainLoop() {
    paused_ = true;
}

void SceneRunner::resumeMainLoop() {
    if (!paused_) return;
    paused_ = false;
    freshDelta_ = true;
}

void SceneRunner::stopDrawing() {
    drawing_ = false;
}

void SceneRunner::startDrawing() {
    if (drawing_) return;
    drawing_ = true;
    freshDelta_ = true;
}

float SceneRunner::nextDelta(double measuredSeconds) {
    if (freshDelta_) {
        freshDelta_ = false;
        return static_cast<float>(interval_);
    }
    // A clock that jumps back (or is not a number) gives no time at all.
    if (!(measuredSeconds > 0)) return 0.0f;
    return static_cast<float>(std::min(measuredSeconds, kMaxDelta));
}

void SceneRunner::frame(float dt) {
    if (!paused_) {
        updating_ = true;
        ActionRunner::shared().holdNewActions();
        Scheduler::shared().tick(dt);
        ActionRunner::shared().tick(dt);
        updating_ = false;
        if (fade_ && !std::exchange(fade_->startedInUpdate, false)) advanceFade(dt);
    }
    if (drawing_) draw();
    ReleasePool::shared().drain();
    ++frames_;
}

void SceneRunner::draw() {
    drawList_->clear();
    Scene* shown = running_.get();
    uint8_t overlayAlpha = 0;
    if (fade_) {
        // First half: the old scene under a thickening overlay; second half: the new one under
        // a thinning overlay.
        double half = fade_->duration / 2;
        double thickness = fade_->elapsed < half ? fade_->elapsed / half : 2 - fade_->elapsed / half;
        if (fade_->elapsed < half) shown = fade_->outgoing.get();
        overlayAlpha = static_cast<uint8_t>(std::lround(std::clamp(thickness, 0.0, 1.0) * 255));
    }
    // Nodes wholly off the window add nothing; without a view nothing is known to be off it.
    if (view_) drawList_->setVisibleArea(Rect(0, 0, windowSize().width, windowSize().height));
    if (shown) shown->visit(*drawList_, Transform::identity());
    if (fade_) drawOverlay(Rgba{fade_->colour.r, fade_->colour.g, fade_->colour.b, overlayAlpha});
    if (renderer_) {
        renderer_->setViewMapping(view_ ? view_->pointScale() : 1.0f, Vec2{});
        renderer_->drawFrame(*drawList_, kBlack);
    }
}

void SceneRunner::drawOverlay(Rgba colour) {
    Size window = windowSize();
    const Vertex corners[4] = {{Vec2(0, window.height), Vec2(0, 0), colour},
                               {Vec2(window.width, window.height), Vec2(1, 0), colour},
                               {Vec2(0, 0), Vec2(0, 1), colour},
                               {Vec2(window.width, 0), Vec2(1, 1), colour}};
    drawList_->addQuad(nullptr, corners);
}

const DrawList& SceneRunner::drawList() const {
    return *drawList_;
}

void SceneRunner::shutdown() {
    std::unique_ptr<Fade> fade = std::move(fade_);
    Ref<Scene> running = std::move(running_);
    EventDispatcher::shared().setStage(nullptr);
    if (fade) leaveStage(fade->outgoing.get());
    if (running) leaveStage(running.get());
    fade.reset();
    running = Ref<Scene>();
    EventDispatcher::shared().setEnabled(true);
    renderer_ = nullptr;
    paused_ = false;
    drawing_ = true;
    freshDelta_ = true;
    interval_ = kDefaultInterval;
    frames_ = 0;
    drawList_->clear();
    ReleasePool::shared().drain();
}

} // namespace spoke
