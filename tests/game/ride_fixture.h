#pragma once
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

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace ride {

constexpr float kFrameSeconds = 1.0f / 60;

// The engine as the game sets it up at launch, on a phone of the given frame: fixed-width
// design 320 points wide, content scale 2, the game's search paths and sheets, and a fresh
// settings folder. Trace events are collected so a test can read what reached the audio
// engine and the settings store.
inline void setUpEngine(spoke::Size framePixels) {
    auto view = std::make_unique<spoke::View>("test", framePixels);
    view->setDesignResolution(spoke::Size(320, 480), spoke::ResolutionPolicy::FixedWidth);
    view->setContentScale(2);
    spoke::SceneRunner::shared().setView(std::move(view));
    spoke::ResourcePaths::shared().setRoot(TEST_ASSETS);
    spoke::ResourcePaths::shared().setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    spoke::SpriteFrameCache::shared().addSheet("main_gameimage.plist");
    spoke::SpriteFrameCache::shared().addSheet("help_gameimage.plist");
}

struct TraceEvent {
    std::string name;
    std::string fields;
    bool has(const std::string& text) const { return fields.find(text) != std::string::npos; }
};

// A play scene running as the first scene, on a 640 x 960 phone unless a test says otherwise.
class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setUpEngine(frame());
        dataFolder_ = std::filesystem::temp_directory_path() /
                      ("ride-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataFolder_);
        std::filesystem::create_directories(dataFolder_);
        spoke::SettingsStore::shared().setDataFolder(dataFolder_.string());
        spoke::trace::setSink([this](const std::string& event, const std::string& fields) {
            events_.push_back({event, fields});
        });
    }
    void TearDown() override {
        spoke::trace::setSink(nullptr);
        spoke::setLogSink(nullptr);
        spoke::SceneRunner::shared().resumeMainLoop();
        spoke::SceneRunner::shared().shutdown();
        spoke::SettingsStore::shared().close();
        std::filesystem::remove_all(dataFolder_);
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
    static spoke::Vec2 centreOf(const spoke::Node* node) {
        spoke::Rect box = node->boundingBox();
        return spoke::Vec2(box.midX(), box.midY());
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

    std::vector<TraceEvent> events_;

  private:
    std::filesystem::path dataFolder_;
};

// The body whose sprite carries the tag, or null.
inline b2Body* bodyTagged(b2World* world, int tag) {
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<spoke::Node*>(body->GetUserData().pointer);
        if (sprite && sprite->tag() == tag) return body;
    }
    return nullptr;
}

} // namespace ride
