#pragma once
#include "base/Geometry.h"
#include "base/Ref.h"

#include <cstdint>
#include <memory>

namespace spoke {

class DrawList;
class Renderer;
class Scene;
class View;

// The scene runner: the running scene, replacement through a fade, the main loop's pause and
// drawing, and the frame itself. A frame, in order: (input was dispatched by the caller), the
// scheduler and the actions advance unless the main loop is paused, the running scene (or
// fade) is drawn unless drawing is stopped, the release pool is drained.
//
// Delta time: a frame's delta is the measured time clamped to [0, kMaxDelta], and the first
// frame after a resume of the main loop or a start of drawing uses the animation interval
// instead of the measured time, so a pause, a background stay or a stall never hands the
// physics a huge step. Headless runs pass the interval itself every frame.
class SceneRunner {
  public:
    static constexpr double kMaxDelta = 1.0 / 15;

    static SceneRunner& shared();

    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    // The window size in design points (zero before a view exists).
    Size windowSize() const;

    Renderer* renderer() const { return renderer_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }

    // Shows the first scene (it enters the stage); with a scene running already, replaces it.
    void runFirstScene(Scene* scene);
    // Replaces the running scene at once. The old scene leaves the stage now and is freed at the
    // end of the frame (unless someone else holds it). A fade in progress is finished first.
    void replaceScene(Scene* scene);
    // Fades the running scene out to the colour and the new one in, over `seconds` in all.
    // The new scene enters the stage when the fade starts and hears that its entry transition
    // finished when it ends; the old one leaves the stage at the end. Touches are not
    // delivered during the fade. A fade in progress is finished first; no running scene or a
    // length of 0 replaces at once.
    void replaceSceneWithFade(Scene* scene, float seconds, Rgb colour = Rgb{0, 0, 0});
    // The scene being shown: during a fade, the incoming scene.
    Scene* runningScene() const;
    bool isInTransition() const;

    void pauseMainLoop();
    void resumeMainLoop();
    bool isMainLoopPaused() const { return paused_; }
    void stopDrawing();
    void startDrawing();
    bool isDrawing() const { return drawing_; }

    // The animation interval until one is set: 60 frames a second.
    static constexpr double kDefaultInterval = 1.0 / 60;
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }

    // The delta of the next frame from the measured time since the last one (see above).
    float nextDelta(double measuredSeconds);
    // Runs one frame with the given delta.
    void frame(float dt);
    uint64_t frameNumber() const { return frames_; }
    // The draw list of the last drawn frame.
    const DrawList& drawList() const;

    // Ends the running scene (it leaves the stage) and drops every scene; used at exit and
    // between tests. The main loop starts over: running, drawing, frame 0, no renderer.
    void shutdown();

  private:
    SceneRunner();
    ~SceneRunner();
    // The one way the running scene changes: the event dispatcher is told the new stage.
    void setRunning(Scene* scene);
    struct Fade;
    void advanceFade(double dt);
    // Ends a running fade at once: the old scene leaves, the new one has fully entered.
    void finishFade();
    void draw();
    void drawOverlay(Rgba colour);
    std::unique_ptr<View> view_;
    Renderer* renderer_ = nullptr;
    Ref<Scene> running_;
    std::unique_ptr<Fade> fade_;
    std::unique_ptr<DrawList> drawList_;
    bool paused_ = false;
    bool updating_ = false; // the frame's scheduler callbacks and actions are running
    bool drawing_ = true;
    bool freshDelta_ = true;
    double interval_ = kDefaultInterval;
    uint64_t frames_ = 0;
};

} // namespace spoke
