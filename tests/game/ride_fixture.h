#pragma once
#include "AppDelegate.h"
#include "Game/GameLayer.h"
#include "Game/GameScene.h"
#include "Game/Object/InputLayer.h"
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "base/Trace.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/SpriteFrame.h"
#include "storage/SettingsStore.h"

#include "FrameRate.h"
#include "fresh_process.h"
#include "scratch_folder.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace spoke {
// Colours print as (r, g, b) in the failures.
inline void PrintTo(const Rgb& colour, std::ostream* out) {
    *out << "(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ")";
}
} // namespace spoke

namespace ride {

constexpr float kFrameSeconds = kFrameStep;

// The engine as the game sets it up at launch, on a phone of the given frame: fixed-width
// design 320 points wide, content scale 2, the game's search paths and sheets, and a fresh
// settings folder. Trace events are collected so a test can read what reached the audio
// engine and the settings store.
inline void setUpEngine(spoke::Size framePixels) {
    auto view = std::make_unique<spoke::View>("test", framePixels);
    AppDelegate::configureView(*view);
    AppDelegate::nameScreens();
    spoke::SceneRunner::shared().setView(std::move(view));
    spoke::ResourcePaths::shared().setRoot(TEST_ASSETS);
    spoke::SpriteFrameCache::shared().addSheet("main_gameimage.plist");
    spoke::SpriteFrameCache::shared().addSheet("help_gameimage.plist");
}

struct TraceEvent {
    std::string name;
    std::string fields;
    uint64_t frame; // the frame during which it happened
    bool has(const std::string& text) const { return fields.find(text) != std::string::npos; }
};

// A play scene running as the first scene, on a 640 x 960 phone unless a test says otherwise.
class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setUpEngine(frame());
        spoke::SettingsStore::shared().setDataFolder(dataFolder_.path().string());
        spoke::trace::setSink([this](const std::string& event, const std::string& fields) {
            events_.push_back({event, fields, spoke::SceneRunner::shared().frameNumber()});
        });
    }
    void TearDown() override {
        spoke::trace::setSink(nullptr);
        spoke::setLogSink(nullptr);
        spoke::SceneRunner::shared().resumeMainLoop();
        spoke::SceneRunner::shared().shutdown();
        spoke::SettingsStore::shared().close();
    }
    virtual spoke::Size frame() const { return spoke::Size(640, 960); }

    // Builds a play scene and runs it as the first scene; the overlay appears on the first frame.
    GameScene* startScene() {
        GameScene* scene = GameScene::createWithGameMode(GameMode::Normal);
        spoke::SceneRunner::shared().runFirstScene(scene);
        return scene;
    }
    // Builds and runs a play scene and starts the run with a tap outside the buttons.
    GameScene* startRun() {
        GameScene* scene = startScene();
        runFrames(1);
        tap(0, spoke::Vec2(160, 300));
        return scene;
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            spoke::SceneRunner::shared().frame(kFrameSeconds);
    }
    // With no input the rider falls within a few seconds; false if the run is still going.
    static bool rideUntilTheFall() {
        for (int frame = 0; frame < 600; ++frame) {
            if (GameScene::sharedGameScene()->getIsGameOver()) return true;
            runFrames(1);
        }
        return false;
    }
    static void touch(spoke::TouchPhase phase, std::vector<spoke::Touch> touches) {
        spoke::EventDispatcher::shared().dispatchTouches(phase, touches);
    }
    static spoke::Touch finger(int id, spoke::Vec2 at) {
        spoke::Touch t;
        t.id = id;
        t.location = t.previousLocation = t.startLocation = at;
        return t;
    }
    static void down(int id, spoke::Vec2 at) { touch(spoke::TouchPhase::Began, {finger(id, at)}); }
    static void move(int id, spoke::Vec2 at) { touch(spoke::TouchPhase::Moved, {finger(id, at)}); }
    static void up(int id, spoke::Vec2 at) { touch(spoke::TouchPhase::Ended, {finger(id, at)}); }
    static void tap(int id, spoke::Vec2 at) {
        down(id, at);
        up(id, at);
    }
    static GameLayer* layer() { return GameScene::sharedGameScene()->getGameLayer(); }
    // The centre of a node's box in world points, where touches land.
    static spoke::Vec2 centreOf(const spoke::Node* node) {
        spoke::Rect box = node->boundingBox();
        spoke::Vec2 centre(box.midX(), box.midY());
        return node->parent() ? node->parent()->nodeToWorldTransform().apply(centre) : centre;
    }

    // Trace events of a kind whose fields contain the text.
    int count(const std::string& event, const std::string& text) const {
        int n = 0;
        for (const auto& e : events_)
            n += e.name == event && e.has(text);
        return n;
    }
    int effectsPlayed(const std::string& file) const {
        return count("audio", "\"op\":\"playEffect\",\"file\":\"" + file + "\"");
    }
    // The effects played since the given event index, in order.
    std::vector<std::string> effectsSince(std::size_t first) const {
        std::vector<std::string> files;
        const std::string marker = "\"op\":\"playEffect\",\"file\":\"";
        for (std::size_t i = first; i < events_.size(); ++i) {
            std::size_t at = events_[i].fields.find(marker);
            if (events_[i].name != "audio" || at == std::string::npos) continue;
            at += marker.size();
            files.push_back(events_[i].fields.substr(at, events_[i].fields.find('"', at) - at));
        }
        return files;
    }

    std::vector<TraceEvent> events_;

  private:
    scratch::ScratchFolder dataFolder_{"ride"};
};

// The body whose sprite carries the tag, or null.
inline b2Body* bodyTagged(b2World* world, int tag) {
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<spoke::Node*>(body->GetUserData().pointer);
        if (sprite && sprite->tag() == tag) return body;
    }
    return nullptr;
}

// Measures the horizontal force that reached the wheel over one world step from the change of
// the rig's momentum: the joints only pass momentum between the parts, the frictionless wheel
// takes none from the ground, and the wheel alone is damped.
class WheelForceProbe {
  public:
    explicit WheelForceProbe(GameLayer* layer) : layer_(layer) {
        for (b2Body* body = world()->GetBodyList(); body; body = body->GetNext()) {
            float momentum = body->GetMass() * body->GetLinearVelocity().x;
            if (body == layer_->getWheelBody())
                wheelMomentum_ = momentum;
            else
                restMomentum_ += momentum;
        }
    }
    // After one step of dt: the force on the wheel, given the horizontal force on the other parts.
    float wheelForce(float dt, float otherForce = 0) const {
        float total = 0;
        for (b2Body* body = world()->GetBodyList(); body; body = body->GetNext())
            total += body->GetMass() * body->GetLinearVelocity().x;
        float damping = 1 + dt * layer_->getWheelBody()->GetLinearDamping();
        return ((total - restMomentum_ - dt * otherForce) * damping - wheelMomentum_) / dt;
    }

  private:
    b2World* world() const { return layer_->getWorld(); }
    GameLayer* layer_;
    float wheelMomentum_ = 0;
    float restMomentum_ = 0;
};

// A contact between two fixtures in the order given, as Box2D reports one from inside a step.
class FixtureContact : public b2Contact {
  public:
    FixtureContact(b2Fixture* a, b2Fixture* b) : b2Contact(a, 0, b, 0) {}
    void Evaluate(b2Manifold*, const b2Transform&, const b2Transform&) override {}
};

} // namespace ride
