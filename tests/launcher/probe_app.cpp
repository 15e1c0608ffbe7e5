/*
 * Builds the application that the launcher tests run and wires its scene so that touches, keys and
 * frames end up in the app's public fields. A factory replaces the one app and points
 * ProbeApp::current at it; this must come before the launch, as the scene's update() writes
 * through that pointer. onLaunchFinished() then builds the scene, adds the listeners and starts
 * it. The listeners hold the app's bare pointer, so they may be called only while that app lives.
 */
#include "probe_app.h"

#include "launcher/HostRequests.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "storage/SettingsStore.h"
#include "test_scene.h"

namespace launcher::testing {
namespace {

std::unique_ptr<ProbeApp> app;

// The scene of the small tree, counting the frames its scheduler runs.
class ProbeScene : public spoke::Scene {
  public:
    static ProbeScene* create() {
        return spoke::makePooled<ProbeScene>(new ProbeScene, &ProbeScene::initScene);
    }
    bool initScene() { return Scene::init(); }
    void update(float dt) override {
        ++ProbeApp::current->updates;
        ProbeApp::current->deltas.push_back(dt);
    }
};

const char* keyName(spoke::Key key) {
    return key == spoke::Key::Back ? "back" : key == spoke::Key::Menu ? "menu" : "other";
}

} // namespace

ProbeApp* ProbeApp::current = nullptr;

void makeProbeApp() {
    // Destroys the old app before the new one is built; assigning alone would build the new one
    // first.
    app.reset();
    app = std::make_unique<ProbeApp>();
    ProbeApp::current = app.get();
}

void makeFailingProbeApp() {
    makeProbeApp();
    app->launchSucceeds = false;
}

void makeQuittingProbeApp() {
    makeProbeApp();
    app->quitsOnBack = true;
}

bool ProbeApp::onLaunchFinished() {
    // Leaves before the view or a scene is touched.
    if (!launchSucceeds) return false;
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    runner.view()->setDesignResolution(spoke::Size(320, 480), spoke::ResolutionPolicy::FixedWidth);
    bestAtLaunch = spoke::SettingsStore::shared().getFloat("probe_best", -1);

    ProbeScene* scene = ProbeScene::create();
    SmallTree tree = makeSmallTree();
    // The layer still belongs to the scene made with it and must leave that before it gets a new
    // parent. It keeps z 2 and tag 5, so the path 5.7 still finds the button.
    tree.layer->removeFromParent();
    scene->addChild(tree.layer, 2, 5);

    spoke::TouchListener* touches = spoke::TouchListener::createOneByOne();
    auto record = [this](spoke::TouchPhase phase, spoke::Touch* touch) {
        buttonTouches.push_back(
            {phase, touch->location, static_cast<unsigned long>(spoke::SceneRunner::shared().frameNumber())});
    };
    spoke::Node* button = tree.button;
    // boundingBox() is in the layer's space, so the touch is converted to it first: world (110,
    // 220) becomes (100, 200), the button's centre. Returning false leaves the touch unclaimed.
    touches->touchBegan = [record, button](spoke::Touch* touch) {
        if (!button->boundingBox().contains(button->parent()->convertToNodeSpace(touch->location)))
            return false;
        record(spoke::TouchPhase::Began, touch);
        return true;
    };
    touches->touchEnded = [record](spoke::Touch* touch) { record(spoke::TouchPhase::Ended, touch); };
    touches->touchCancelled = [record](spoke::Touch* touch) { record(spoke::TouchPhase::Cancelled, touch); };
    spoke::EventDispatcher::shared().addListener(touches, button);

    spoke::KeyListener* keyListener = spoke::KeyListener::create();
    keyListener->keyPressed = [this](spoke::Key key) { keys.push_back(std::string(keyName(key)) + " down"); };
    keyListener->keyReleased = [this](spoke::Key key) {
        keys.push_back(std::string(keyName(key)) + " up");
        if (key != spoke::Key::Back) return;
        // The time is taken before the quit is requested.
        backUptimes.push_back(hostUptimeMillis());
        if (quitsOnBack) requestQuit();
    };
    spoke::EventDispatcher::shared().addListener(keyListener, scene);

    runner.runFirstScene(scene);
    scene->scheduleEveryFrame();
    return true;
}

} // namespace launcher::testing
