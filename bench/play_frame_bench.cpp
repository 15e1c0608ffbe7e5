// One frame of a run in progress on the play screen (the world step, the sprites following their
// bodies, the lean, the held button's pushes, the actions, the camera, the strips, the distance
// label and the draw list) beside the bare physics step of the same world in the same state, with
// the heap allocations a frame makes.
#include "AllocationCounter.h"
#include "AppDelegate.h"
#include "CheapestCallsFloor.h"
#include "PictureFloor.h"

#include "FrameRate.h"
#include "Game/GameLayer.h"
#include "Game/GameScene.h"
#include "Game/WorldStep.h"
#include "Screens/TitleLayer.h"
#include "Utils/SoundManager.h"
#include "base/ResourcePaths.h"
#include "render/DrawList.h"
#include "render/sdl/SdlRenderer.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "storage/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using spoke::SceneRunner;
using Clock = std::chrono::steady_clock;

constexpr spoke::Size kFramePixels{640, 960};
constexpr float kFrameSeconds = kFrameStep;
// Two seconds of riding: the rider is up to speed and every buffer has grown to its size.
constexpr int kWarmUpFrames = 120;
// Where the first lift lands: above the control buttons, below the pause button.
constexpr spoke::Vec2 kStartTouch{160, 300};
constexpr int kStartFinger = 0;
constexpr int kHoldFinger = 1;

const std::vector<std::string> kSheets = {"main_gameimage.plist", "help_gameimage.plist"};
// The effects the game preloads at launch, so a sound's first play finds its path known.
const std::vector<std::string> kEffects = {"SE_Enter.mp3", "Jingel_Gameover.mp3", "SE_Cheer.mp3",
                                           "SE_Crash.mp3", "SE_Pistol.mp3"};

// The phone the next ride is built for.
spoke::Size framePixels = kFramePixels;

// The engine as the game sets it up at launch on the phone of framePixels, with the settings
// store in a folder of the build tree so the runs never touch a player's data. Assets once per
// process, the view again when the phone changes.
void setUpEngine() {
    static spoke::Size viewPixels;
    if (viewPixels.width == framePixels.width && viewPixels.height == framePixels.height) return;
    const bool first = viewPixels.width == 0;
    viewPixels = framePixels;
    auto view = std::make_unique<spoke::View>("play bench", framePixels);
    AppDelegate::configureView(*view);
    AppDelegate::nameScreens();
    SceneRunner::shared().setView(std::move(view));
    if (!first) return;
    spoke::ResourcePaths::shared().setRoot(BENCH_ASSETS);
    for (const std::string& sheet : kSheets)
        spoke::SpriteFrameCache::shared().addSheet(sheet);
    std::filesystem::create_directories(PLAY_BENCH_DATA);
    spoke::SettingsStore::shared().setDataFolder(PLAY_BENCH_DATA);
    for (const std::string& effect : kEffects)
        SoundManager::getInstance()->preLoadSound(effect);
}

void touch(spoke::TouchPhase phase, int id, spoke::Vec2 at) {
    spoke::Touch finger;
    finger.id = id;
    finger.location = finger.previousLocation = finger.startLocation = at;
    spoke::EventDispatcher::shared().dispatchTouches(phase, {finger});
}

// The centre of a node's box in world points, where a finger lands on it.
spoke::Vec2 centreOf(const spoke::Node* node) {
    spoke::Rect box = node->boundingBox();
    return node->parent()->nodeToWorldTransform().apply(spoke::Vec2(box.midX(), box.midY()));
}

void runFrames(int count) {
    for (int i = 0; i < count; ++i)
        SceneRunner::shared().frame(kFrameSeconds);
}

bool riding() {
    GameScene* scene = GameScene::sharedGameScene();
    return scene && scene->getIsGameStart() && !scene->getIsGameOver();
}

// A player who keeps the rider up: a finger always on one control button, moved to the other
// when the torso leans past the wheel by more than kLeanToSwitch that way. Held alone, either
// button throws the rider within a second. Moving the finger is input, delivered between
// frames; the frames themselves are the steady ride.
class Player {
  public:
    explicit Player(GameLayer* layer)
        : layer_(layer), left_(centreOf(layer->getLeftButton())), right_(centreOf(layer->getRightButton())) {
        press(right_);
    }
    // Moves the finger when the lean asks for it; true when it did.
    bool steer() {
        float lean = layer_->getTorsoBody()->GetPosition().x - layer_->getWheelBody()->GetPosition().x;
        bool wantRight = lean > kLeanToSwitch ? true : lean < -kLeanToSwitch ? false : onRight_;
        if (wantRight == onRight_) return false;
        touch(spoke::TouchPhase::Ended, kHoldFinger, onRight_ ? right_ : left_);
        onRight_ = wantRight;
        press(onRight_ ? right_ : left_);
        return true;
    }

  private:
    static constexpr float kLeanToSwitch = 0.5f; // metres
    void press(spoke::Vec2 at) { touch(spoke::TouchPhase::Began, kHoldFinger, at); }
    GameLayer* layer_;
    spoke::Vec2 left_, right_;
    bool onRight_ = true;
};

// A run started on a fresh play scene and ridden for `frames` frames by a fresh player: the
// same world every time, frame for frame. Null layer when the run could not start.
struct FreshRide {
    GameLayer* layer = nullptr;
    std::unique_ptr<Player> player;
};

FreshRide rideFresh(benchmark::State& state, int frames) {
    setUpEngine();
    FreshRide ride;
    GameScene* scene = GameScene::createWithGameMode(GameMode::Normal);
    if (!scene) {
        state.SkipWithError("the play scene could not be built");
        return ride;
    }
    SceneRunner::shared().setRenderer(nullptr);
    SceneRunner::shared().runFirstScene(scene);
    runFrames(1);
    touch(spoke::TouchPhase::Began, kStartFinger, kStartTouch);
    touch(spoke::TouchPhase::Ended, kStartFinger, kStartTouch);
    if (!riding()) {
        state.SkipWithError("the first lift did not start the run");
        return ride;
    }
    ride.layer = scene->getGameLayer();
    ride.player = std::make_unique<Player>(ride.layer);
    for (int i = 0; i < frames && riding(); ++i) {
        ride.player->steer();
        runFrames(1);
    }
    return ride;
}

// A run in progress on a fresh play scene, ridden for the warm-up. A long measurement can
// outlast one ride: should the rider fall anyway, a new run starts, outside the measurement.
class Ride {
  public:
    explicit Ride(benchmark::State& state) : state_(state) { begin(); }
    bool ok() const { return layer_ != nullptr; }
    GameLayer* layer() const { return layer_; }
    // The player's input before a frame; false when the ride could not go on.
    bool steer() {
        if (!riding()) {
            ++restarts_;
            begin();
        }
        if (!ok()) return false;
        presses_ += player_->steer();
        return true;
    }
    void reportInput() {
        state_.counters["presses_per_frame"] = static_cast<double>(presses_) / state_.iterations();
        state_.counters["restarts"] = restarts_;
    }

  private:
    void begin() {
        FreshRide ride = rideFresh(state_, kWarmUpFrames);
        layer_ = ride.layer;
        player_ = std::move(ride.player);
    }
    benchmark::State& state_;
    GameLayer* layer_ = nullptr;
    std::unique_ptr<Player> player_;
    int64_t presses_ = 0;
    int restarts_ = 0;
};

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The frame alone is timed, and its heap allocations counted: the player's input between
// frames is neither.
struct TimedFrame {
    double totalSeconds = 0;
    uint64_t cppAllocations = 0;
    uint64_t sdlAllocations = 0;
    uint64_t allocatingFrames = 0;

    double run() {
        const uint64_t cpp = bench::cppAllocations(), sdl = bench::sdlAllocations();
        const Clock::time_point start = Clock::now();
        SceneRunner::shared().frame(kFrameSeconds);
        const double took = seconds(start, Clock::now());
        const uint64_t cppMade = bench::cppAllocations() - cpp, sdlMade = bench::sdlAllocations() - sdl;
        cppAllocations += cppMade;
        sdlAllocations += sdlMade;
        allocatingFrames += cppMade + sdlMade > 0;
        totalSeconds += took;
        return took;
    }
    void report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        state.counters["cpp_allocs_per_frame"] = static_cast<double>(cppAllocations) / frames;
        state.counters["sdl_allocs_per_frame"] = static_cast<double>(sdlAllocations) / frames;
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    }
};

// The whole frame as a run makes it, draw list included; nothing is rasterised.
void BM_PlayFrame(benchmark::State& state) {
    Ride ride(state);
    TimedFrame frame;
    for (auto _ : state) {
        if (!ride.steer()) break;
        state.SetIterationTime(frame.run());
    }
    frame.report(state);
    ride.reportInput();
    state.counters["quads"] = static_cast<double>(SceneRunner::shared().drawList().quadCount());
    SceneRunner::shared().shutdown();
}
BENCHMARK(BM_PlayFrame)->UseManualTime();
// The frame without its drawing (scheduler, physics, actions and the draw list's absence), to
// tell the update's share of a frame from the scene visit's.
void BM_PlayFrameNoDraw(benchmark::State& state) {
    Ride ride(state);
    TimedFrame frame;
    SceneRunner::shared().stopDrawing();
    for (auto _ : state) {
        if (!ride.steer()) break;
        state.SetIterationTime(frame.run());
    }
    SceneRunner::shared().startDrawing();
    SceneRunner::shared().shutdown();
}
BENCHMARK(BM_PlayFrameNoDraw)->UseManualTime();

// The bare step of the play world beside the frame that makes it. The step timed is the
// frame's own b2World::Step, as Box2D times it (b2World::GetProfile), so both sides see the
// same world in the same state, warm-starting impulses, contacts and sleep timers included,
// with nothing to put back: a step taken outside the frame could not be undone exactly (the
// joints' accumulated impulses are Box2D's own, and a step makes and destroys contacts).
void BM_PlayWorldStep(benchmark::State& state) {
    Ride ride(state);
    TimedFrame frame;
    double stepSeconds = 0;
    for (auto _ : state) {
        if (!ride.steer()) break;
        frame.run();
        const double took = ride.layer()->getWorld()->GetProfile().step / 1e3;
        state.SetIterationTime(took);
        stepSeconds += took;
    }
    state.counters["frame_per_step"] = stepSeconds > 0 ? frame.totalSeconds / stepSeconds : 0;
    ride.reportInput();
    SceneRunner::shared().shutdown();
}
BENCHMARK(BM_PlayWorldStep)->UseManualTime();

// Everything a world's next step depends on, folded into one number: each body's place, turn,
// speeds and sleep, each joint's accumulated impulses (as forces) and each contact's.
uint64_t worldFingerprint(b2World& world) {
    uint64_t hash = 1469598103934665603ull;
    auto fold = [&hash](float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        for (float v : {body->GetPosition().x, body->GetPosition().y, body->GetAngle(),
                        body->GetLinearVelocity().x, body->GetLinearVelocity().y, body->GetAngularVelocity()})
            fold(v);
        fold(body->IsAwake() ? 1.0f : 0.0f);
    }
    for (b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext()) {
        fold(joint->GetReactionForce(1).x);
        fold(joint->GetReactionForce(1).y);
        fold(joint->GetReactionTorque(1));
    }
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        const b2Manifold* manifold = contact->GetManifold();
        fold(contact->IsTouching() ? 1.0f : 0.0f);
        for (int i = 0; i < manifold->pointCount; ++i) {
            fold(manifold->points[i].normalImpulse);
            fold(manifold->points[i].tangentImpulse);
        }
    }
    return hash;
}

// Where in a ride the samples are taken: from the warm-up on, a second apart.
constexpr int kReplayedFrames[] = {120, 180, 240, 300, 360, 420, 480, 540, 600};

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The frame beside the bare b2World::Step of the very same world, each called and timed whole.
// Replaying a fresh ride to the same frame restores its world exactly (checked: places, speeds,
// joint and contact impulses), so one replay gives the frame its world and the next gives the
// bare step the same one; both follow a replay, so neither finds the caches warmer.
void BM_PlayFrameBesideReplayedStep(benchmark::State& state) {
    std::vector<double> frames, steps;
    std::size_t sample = 0;
    for (auto _ : state) {
        const int at = kReplayedFrames[sample++ % std::size(kReplayedFrames)];
        FreshRide forFrame = rideFresh(state, at);
        if (!forFrame.layer) break;
        if (!riding()) return state.SkipWithError("the replayed ride fell before its sample");
        const uint64_t fingerprint = worldFingerprint(*forFrame.layer->getWorld());
        const Clock::time_point t0 = Clock::now();
        SceneRunner::shared().frame(kFrameSeconds);
        const Clock::time_point t1 = Clock::now();

        FreshRide forStep = rideFresh(state, at);
        if (!forStep.layer) break;
        b2World& world = *forStep.layer->getWorld();
        if (worldFingerprint(world) != fingerprint)
            return state.SkipWithError("replaying the ride did not restore its world");
        const Clock::time_point t2 = Clock::now();
        world.Step(kFrameSeconds, kVelocityIterations, kPositionIterations);
        const Clock::time_point t3 = Clock::now();

        frames.push_back(seconds(t0, t1));
        steps.push_back(seconds(t2, t3));
        state.SetIterationTime(seconds(t0, t1));
    }
    if (frames.empty()) return;
    double frameSum = 0, stepSum = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frameSum += frames[i];
        stepSum += steps[i];
    }
    state.counters["frame_per_step"] = frameSum / stepSum;
    state.counters["median_frame_per_step"] = median(frames) / median(steps);
    state.counters["step_us"] = stepSum / static_cast<double>(steps.size()) * 1e6;
    SceneRunner::shared().shutdown();
}
BENCHMARK(BM_PlayFrameBesideReplayedStep)->Iterations(900)->UseManualTime();

// A drawn frame of the ride, rasterised off-screen at a phone's size, beside two floors,
// interleaved frame by frame so drift in the machine's speed hits all three alike: the picture
// floor (the same picture drawn by the cheapest SDL call for each quad, whatever it allocates)
// and the calls floor (our renderer's own calls of the last frame, replayed from calls prepared
// beforehand: what our choice of calls costs without the work of choosing them). The time
// shown is ours; ratio_to_floor is ours over the picture floor.
void BM_PlayDrawnFrame(benchmark::State& state) {
    framePixels = spoke::Size(kFramePixels.width, static_cast<float>(state.range(0)));
    Ride ride(state);
    if (!ride.ok()) return;
    auto renderer = spoke::SdlRenderer::createOffscreen(static_cast<int>(framePixels.width),
                                                        static_cast<int>(framePixels.height));
    const spoke::DrawList list = SceneRunner::shared().drawList();
    const float scale = SceneRunner::shared().view()->pointScale();
    renderer->setViewMapping(scale, spoke::Vec2());
    renderer->drawFrame(list, spoke::kBlack); // uploads every texture
    bench::CheapestCallsFloor callsFloor(*renderer);
    bench::PictureFloor pictureFloor(renderer->sdlRenderer(), list, scale);
    pictureFloor.draw(); // lets SDL build its blitters
    double ours = 0, pictureSeconds = 0, callsSeconds = 0;
    uint64_t cpp = 0, sdl = 0;
    for (auto _ : state) {
        const uint64_t cppBefore = bench::cppAllocations(), sdlBefore = bench::sdlAllocations();
        const Clock::time_point t0 = Clock::now();
        renderer->drawFrame(list, spoke::kBlack);
        const Clock::time_point t1 = Clock::now();
        cpp += bench::cppAllocations() - cppBefore;
        sdl += bench::sdlAllocations() - sdlBefore;
        pictureFloor.draw();
        const Clock::time_point t2 = Clock::now();
        callsFloor.draw();
        const Clock::time_point t3 = Clock::now();
        ours += seconds(t0, t1);
        pictureSeconds += seconds(t1, t2);
        callsSeconds += seconds(t2, t3);
        state.SetIterationTime(seconds(t0, t1));
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = pictureSeconds / frames * 1e3;
    state.counters["ratio_to_floor"] = pictureSeconds > 0 ? ours / pictureSeconds : 0;
    state.counters["calls_floor_ms"] = callsSeconds / frames * 1e3;
    state.counters["ratio_to_calls_floor"] = callsSeconds > 0 ? ours / callsSeconds : 0;
    state.counters["quads"] = static_cast<double>(list.quadCount());
    state.counters["draw_calls"] = renderer->lastFrameDrawCalls();
    state.counters["floor_draw_calls"] = static_cast<double>(pictureFloor.callCount());
    // Our frame's own, per frame (the floors' are theirs to make).
    state.counters["cpp_allocs"] = static_cast<double>(cpp) / frames;
    state.counters["sdl_allocs"] = static_cast<double>(sdl) / frames;
    SceneRunner::shared().shutdown();
    framePixels = kFramePixels;
}
BENCHMARK(BM_PlayDrawnFrame)->Arg(960)->Arg(1136)->UseManualTime()->Unit(benchmark::kMillisecond);

// The node at a path of tags from the running scene, a negative step being a child by drawing
// order (-1 the first); null when the path leads nowhere.
spoke::Node* nodeAt(std::initializer_list<int> path) {
    spoke::Node* node = SceneRunner::shared().runningScene();
    for (int step : path) {
        if (!node) return nullptr;
        if (step >= 0) {
            node = node->childByTag(step);
        } else {
            const auto& kids = node->children();
            const std::size_t i = static_cast<std::size_t>(-step - 1);
            node = i < kids.size() ? kids[i] : nullptr;
        }
    }
    return node;
}

int nodeCount(const spoke::Node* node) {
    int count = 1;
    for (const spoke::Node* child : node->children())
        count += nodeCount(child);
    return count;
}

// Frames of a scripted loop, title -> play -> ride -> fall -> result -> title, each with its heap
// allocations (SDL's included). A frame that replaces the scene, starts or ends a fade, or builds
// nodes may allocate; every other frame, input and a texture's first use included, must not
// once the first round is over: textures are uploaded and labels laid out when a scene is built.
class LoopFrames {
  public:
    LoopFrames(benchmark::State& state) : state_(state) {}
    void run(int count) {
        for (int i = 0; i < count; ++i)
            one();
    }
    void tap(spoke::Node* node) {
        if (!node) return state_.SkipWithError("a button of the loop was not found");
        const spoke::Vec2 at = centreOf(node);
        touch(spoke::TouchPhase::Began, kStartFinger, at);
        touch(spoke::TouchPhase::Ended, kStartFinger, at);
    }
    // The rounds after this one are held to allocating nothing.
    void endRound() { ++rounds_; }
    void report() const {
        state_.counters["steady_frames"] = static_cast<double>(steady_);
        state_.counters["steady_allocating_frames"] = static_cast<double>(steadyAllocating_);
        state_.counters["steady_allocs"] = static_cast<double>(steadyAllocs_);
        state_.counters["building_frames"] = static_cast<double>(building_);
        state_.counters["first_round_allocating_frames"] = static_cast<double>(firstRoundAllocating_);
    }

  private:
    void one() {
        SceneRunner& runner = SceneRunner::shared();
        const spoke::Scene* scene = runner.runningScene();
        const bool fading = runner.isInTransition();
        const int nodes = scene ? nodeCount(scene) : 0;
        const uint64_t before = bench::cppAllocations() + bench::sdlAllocations();

        runner.frame(kFrameSeconds);
        const uint64_t made = bench::cppAllocations() + bench::sdlAllocations() - before;
        const spoke::Scene* after = runner.runningScene();
        const bool built =
            after != scene || runner.isInTransition() != fading || (after && nodeCount(after) > nodes);
        if (built) {
            ++building_;
            return;
        }
        if (rounds_ == 0) {
            firstRoundAllocating_ += made > 0;
            return;
        }
        ++steady_;
        steadyAllocating_ += made > 0;
        steadyAllocs_ += made;
    }
    benchmark::State& state_;
    int rounds_ = 0;
    uint64_t steady_ = 0, steadyAllocating_ = 0, steadyAllocs_ = 0, building_ = 0, firstRoundAllocating_ = 0;
};

// Paths of the buttons the loop presses (tags; -1 the first child).
const std::initializer_list<int> kTitleStart = {7, 14};
const std::initializer_list<int> kResultTitle = {1, 23, -1};
constexpr int kOnTitleFrames = 60;
constexpr int kFadeFrames = 70;
constexpr int kRideFrames = 600;
// The fall, the two seconds of scoring and the result's own entrance.
constexpr int kFallAndResultFrames = 420;

void BM_ScreenLoopAllocations(benchmark::State& state) {
    setUpEngine();
    SceneRunner::shared().setRenderer(nullptr);
    auto renderer = spoke::SdlRenderer::createOffscreen(static_cast<int>(framePixels.width),
                                                        static_cast<int>(framePixels.height));
    SceneRunner::shared().runFirstScene(TitleLayer::scene());
    SceneRunner::shared().setRenderer(renderer.get());
    LoopFrames frames(state);
    for (auto _ : state) {
        frames.run(kOnTitleFrames);
        frames.tap(nodeAt(kTitleStart));
        frames.run(kFadeFrames);
        touch(spoke::TouchPhase::Began, kStartFinger, kStartTouch);
        touch(spoke::TouchPhase::Ended, kStartFinger, kStartTouch);
        GameScene* play = GameScene::sharedGameScene();
        if (!play || !riding()) return state.SkipWithError("the loop's ride did not start");
        Player player(play->getGameLayer());
        for (int i = 0; i < kRideFrames && riding(); ++i) {
            player.steer();
            frames.run(1);
        }
        // Letting go: the rider falls.
        touch(spoke::TouchPhase::Ended, kHoldFinger, kStartTouch);
        frames.run(kFallAndResultFrames);
        frames.tap(nodeAt(kResultTitle));
        frames.run(kFadeFrames);
        if (state.error_occurred()) return;
        frames.endRound();
    }
    frames.report();
    SceneRunner::shared().shutdown();
}
BENCHMARK(BM_ScreenLoopAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
