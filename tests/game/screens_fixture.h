#pragma once
#include "AppDelegate.h"
#include "recording_host.h"
#include "scratch_folder.h"

#include "FrameRate.h"
#include "Utils/SoundManager.h"
#include "base/ResourcePaths.h"
#include "base/Trace.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/SpriteFrame.h"
#include "storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace screens {

constexpr float kFrameSeconds = kFrameStep;
// Frames of a 0.8 s fade at 60 frames a second, and one to spare for rounding.
constexpr int kLongFadeFrames = 49;

struct Phone {
    const char* name;
    spoke::Size frame;
};
inline std::ostream& operator<<(std::ostream& out, const Phone& phone) {
    return out << phone.name;
}
inline const Phone kPhones[] = {{"Tall", spoke::Size(640, 960)}, {"Taller", spoke::Size(640, 1136)}};
// A phone on its side, which the screens are not laid out for.
constexpr spoke::Size kLandscapeFrame(960, 640);

// The engine as the app delegate leaves it at launch: design 320 points wide upright (480 on
// its side) with the fixed-width policy, content scale 2, the search paths in their order and
// the three sheets every screen may use.
inline void setUpLaunchedEngine(spoke::Size framePixels) {
    auto view = std::make_unique<spoke::View>("test", framePixels);
    AppDelegate::configureView(*view);
    AppDelegate::nameScreens();
    spoke::SceneRunner::shared().setView(std::move(view));
    spoke::ResourcePaths::shared().setRoot(TEST_ASSETS);
    for (const char* sheet : {"main_gameimage.plist", "title_gameimage.plist", "help_gameimage.plist"})
        spoke::SpriteFrameCache::shared().addSheet(sheet);
}

// Whether two points agree to a thousandth of a point, with both in the message.
inline ::testing::AssertionResult samePoint(spoke::Vec2 actual, spoke::Vec2 expected) {
    constexpr float kTolerance = 1e-3f;
    if (std::abs(actual.x - expected.x) <= kTolerance && std::abs(actual.y - expected.y) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of ("
                                         << expected.x << ", " << expected.y << ")";
}

// Where a finger lands on a node: the centre of its content, in world points.
inline spoke::Vec2 worldCentre(const spoke::Node* node) {
    const spoke::Size size = node->contentSize();
    return node->convertToWorldSpace(spoke::Vec2(size.width / 2, size.height / 2));
}

// A finger down and up at a point of the window (world points), as the device reports it.
inline void tapAt(spoke::Vec2 point) {
    spoke::Touch touch;
    touch.location = touch.previousLocation = touch.startLocation = point;
    spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Began, {touch});
    spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Ended, {touch});
}

struct TraceEvent {
    std::string name;
    std::string fields;
    bool has(const std::string& text) const { return fields.find(text) != std::string::npos; }
};

// A fresh install on a launched engine, with the host's bridge calls and the trace (audio
// requests, store writes, scenes and layers entering) written down.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setUpLaunchedEngine(frame());
        spoke::SettingsStore::shared().setDataFolder(folder_.path().string());
        SoundManager::destroyInstance();
        spoke::trace::setSink([this](const std::string& event, const std::string& fields) {
            events_.push_back({event, fields});
        });
    }
    void TearDown() override {
        spoke::trace::setSink(nullptr);
        spoke::SceneRunner::shared().resumeMainLoop();
        spoke::SceneRunner::shared().shutdown();
        runFrames(1); // drains what the shutdown let go
        SoundManager::destroyInstance();
        spoke::SettingsStore::shared().close();
    }
    virtual spoke::Size frame() const { return spoke::Size(640, 960); }

    static void show(spoke::Scene* scene) { spoke::SceneRunner::shared().runFirstScene(scene); }
    static spoke::Scene* running() { return spoke::SceneRunner::shared().runningScene(); }
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            spoke::SceneRunner::shared().frame(kFrameSeconds);
    }
    // A tap on the node's centre; a node that is not there is a failure, not a crash.
    static void tap(const spoke::Node* node) {
        if (!node) {
            ADD_FAILURE() << "no node to tap";
            return;
        }
        tapAt(worldCentre(node));
    }
    static void pressAndRelease(spoke::Key key) {
        spoke::EventDispatcher::shared().dispatchKey(key, true);
        spoke::EventDispatcher::shared().dispatchKey(key, false);
    }
    // The node's content rectangle in world points.
    static spoke::Rect worldBox(const spoke::Node* node) {
        const spoke::Size size = node->contentSize();
        const spoke::Vec2 low = node->convertToWorldSpace(spoke::Vec2(0, 0));
        const spoke::Vec2 high = node->convertToWorldSpace(spoke::Vec2(size.width, size.height));
        return spoke::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }
    // True when the node lies wholly inside the window, where a finger can reach all of it.
    static bool insideWindow(const spoke::Node* node) {
        const spoke::Size window = spoke::SceneRunner::shared().windowSize();
        const spoke::Rect box = worldBox(node);
        return box.size.width > 0 && box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= window.width &&
               box.maxY() <= window.height;
    }
    static std::string textOf(const spoke::Node* node) {
        auto* label = dynamic_cast<const spoke::Label*>(node);
        return label ? label->text() : "<not a label>";
    }

    // Trace events of a kind whose fields contain the text.
    int count(const std::string& event, const std::string& text) const {
        int n = 0;
        for (const TraceEvent& e : events_)
            n += e.name == event && e.has(text);
        return n;
    }
    int audio(const std::string& op, const std::string& file = "") const {
        return count("audio", "\"op\":\"" + op + "\"" + (file.empty() ? "" : ",\"file\":\"" + file + "\""));
    }
    int entered(const std::string& className) const {
        return count("enter", "\"class\":\"" + className + "\"");
    }
    void forget() {
        events_.clear();
        host_.clear();
    }

    recording_host::RecordingHost host_;
    std::vector<TraceEvent> events_;

  private:
    scratch::ScratchFolder folder_{"screens"};
};

class LandscapeTest : public ScreenTest {
  protected:
    spoke::Size frame() const override { return kLandscapeFrame; }
};

// The same cases on each upright phone the game is laid out for.
class PhoneTest : public ScreenTest, public ::testing::WithParamInterface<Phone> {
  protected:
    spoke::Size frame() const override { return GetParam().frame; }
};

} // namespace screens
