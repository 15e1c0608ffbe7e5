/*
 * Carries out parsed script commands one at a time: play() switches on the kind and passes the
 * work to the touch tracker, the lifecycle, the event dispatcher, the settings store or the
 * renderer. Only wait and tap call runFrame_; the other commands leave that to a later line.
 * Touch, tap and background share one touch tracker, so its state carries over from line to line.
 * A line that fails is counted and reported, and play() then returns as usual.
 */
#include "launcher/ScriptPlayer.h"

#include "base/ClassicNumbers.h"
#include "base/Log.h"
#include "base/Trace.h"
#include "launcher/InputRecorder.h"
#include "launcher/NodeLookup.h"
#include "launcher/OutputFailures.h"
#include "launcher/TreeDump.h"
#include "render/Renderer.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Scene.h"
#include "storage/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace launcher {
namespace {

using Kind = ScriptCommand::Kind;

spoke::Vec2 pixelToPoint(float x, float y) {
    // Without a view, the pixel coordinates pass through unchanged as points.
    spoke::View* view = spoke::SceneRunner::shared().view();
    return view ? view->pixelToPoint(spoke::Vec2(x, y)) : spoke::Vec2(x, y);
}

} // namespace

void reportError(const std::string& message) {
    spoke::log("script: %s", message.c_str());
    spoke::trace::Event("error").add("message", message).emit();
}

ScriptPlayer::ScriptPlayer(std::function<void()> runFrame, std::string screenshotDir)
    : runFrame_(std::move(runFrame)), screenshotDir_(std::move(screenshotDir)) {}

void ScriptPlayer::play(const ScriptCommand& c) {
    switch (c.kind) {
    case Kind::Wait:
        for (long i = 0; i < c.frames; ++i)
            runFrame_();
        return;
    case Kind::Touch:
        return touch(c);
    case Kind::Tap:
        return tap(c);
    case Kind::Key:
        // A device reports a key press and its release; the game acts on either.
        spoke::EventDispatcher::shared().dispatchKey(c.key, true);
        spoke::EventDispatcher::shared().dispatchKey(c.key, false);
        if (InputRecorder* recorder = InputRecorder::active()) recorder->key(c.key);
        return;
    case Kind::Background:
        if (!lifecycle_.toBackground(touches_))
            fail(c, "background: already in the background, or no application");
        return;
    case Kind::Foreground:
        if (!lifecycle_.toForeground()) fail(c, "foreground: not in the background, or no application");
        return;
    case Kind::Store:
        store(c);
        return;
    case Kind::Screenshot:
        if (!writeScreenshot(screenshotDir_, c.name))
            fail(c, "screenshot " + c.name + " could not be written");
        return;
    case Kind::Dump:
        return dump(c);
    case Kind::Delta:
        if (!deltaHandler_) return fail(c, "delta: this run keeps its own frame time");
        deltaHandler_(c.seconds);
        return;
    case Kind::Invalid:
        // Counted here instead of through fail(): the parser has already put "line N: " in front
        // of the message, and fail() would add it a second time.
        ++failedLines_;
        reportError(c.message);
        return;
    }
}

// Relies on parseStore() having checked the value, so the conversions below have no error paths:
// an Int text already fits 32 bits, and a Bool is one of two words. An active recorder gets the
// command before the write.
bool ScriptPlayer::store(const ScriptCommand& c) {
    if (c.kind != Kind::Store) return false;
    if (InputRecorder* recorder = InputRecorder::active()) recorder->store(c);
    spoke::SettingsStore& settings = spoke::SettingsStore::shared();
    const spoke::ClassicNumbers classic;
    switch (c.storeKind) {
    case StoreKind::Bool:
        settings.setBool(c.storeKey, c.storeValue == "true");
        break;
    case StoreKind::Int:
        settings.setInt(c.storeKey, static_cast<int>(std::strtol(c.storeValue.c_str(), nullptr, 10)));
        break;
    case StoreKind::Float:
        settings.setFloat(c.storeKey, std::strtof(c.storeValue.c_str(), nullptr));
        break;
    case StoreKind::String:
        settings.setString(c.storeKey, c.storeValue);
        break;
    }
    return true;
}

bool writeScreenshot(const std::string& dir, const std::string& name) {
    spoke::Renderer* renderer = spoke::SceneRunner::shared().renderer();
    std::error_code error;
    // The error is not checked here; whether savePng succeeds decides the outcome. With DIR "out"
    // and NAME "shot" the file is out/shot.png.
    std::filesystem::create_directories(dir, error);
    const std::string file = (std::filesystem::path(dir) / (name + ".png")).string();
    if (!renderer || !renderer->savePng(file)) {
        // Adds to the run-wide output tally; for a script's screenshot line, play() counts a
        // failed line as well.
        outputFailed("screenshot: " + file + " could not be written");
        return false;
    }
    spoke::trace::Event("screenshot").add("file", file).emit();
    return true;
}

void ScriptPlayer::touch(const ScriptCommand& c) {
    const spoke::Vec2 point = pixelToPoint(c.x, c.y);
    bool known = true;
    switch (c.phase) {
    case spoke::TouchPhase::Began:
        touches_.down(c.touchId, point);
        break;
    case spoke::TouchPhase::Moved:
        known = touches_.move(c.touchId, point);
        break;
    case spoke::TouchPhase::Ended:
        known = touches_.up(c.touchId, point);
        break;
    case spoke::TouchPhase::Cancelled:
        known = touches_.cancel(c.touchId, point);
        break;
    }
    if (!known)
        fail(c, std::string(touchVerb(c.phase)) + ": touch " + std::to_string(c.touchId) + " is not down");
}

void ScriptPlayer::tap(const ScriptCommand& c) {
    std::string why;
    spoke::Node* node = findByPath(spoke::SceneRunner::shared().runningScene(), c.path, why);
    if (!node) return fail(c, "tap " + c.path + ": " + why);
    // The centre is taken once and reused for the lift: the node may move or be destroyed during
    // the frame, so it must not be read after runFrame_().
    const spoke::Vec2 centre = worldCentre(*node);
    const int id = touches_.freeId(0);
    touches_.down(id, centre);
    runFrame_();
    touches_.up(id, centre);
}

void ScriptPlayer::dump(const ScriptCommand& c) {
    spoke::Scene* scene = spoke::SceneRunner::shared().runningScene();
    if (!scene) return fail(c, "dump: no running scene");
    spoke::trace::Event("dump").addRaw("tree", dumpTree(*scene)).emit();
}

void ScriptPlayer::fail(const ScriptCommand& c, const std::string& why) {
    ++failedLines_;
    reportError("line " + std::to_string(c.line) + ": " + why);
}

} // namespace launcher
