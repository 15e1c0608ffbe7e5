#pragma once
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace spoke::testing {

constexpr float kFrameSeconds = static_cast<float>(spoke::SceneRunner::kDefaultInterval);

// A portrait phone (640 x 960 pixels, design 320 x 480) with an empty scene runner; every test
// ends with the scene runner shut down, so scenes and their nodes are gone before the next.
class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto view = std::make_unique<View>("test", Size(640, 960));
        view->setDesignResolution(Size(320, 480), ResolutionPolicy::FixedWidth);
        SceneRunner::shared().setView(std::move(view));
    }
    void TearDown() override { SceneRunner::shared().shutdown(); }

    static SceneRunner& runner() { return SceneRunner::shared(); }

    // Runs a scene of its own as the first scene and returns it.
    static Scene* startScene() {
        Scene* scene = Scene::create();
        runner().runFirstScene(scene);
        return scene;
    }

    // Adds an empty node to the parent and returns it.
    static Node* addNode(Node* parent, int zOrder = 0) {
        Node* node = Node::create();
        parent->addChild(node, zOrder);
        return node;
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            runner().frame(kFrameSeconds);
    }
};

} // namespace spoke::testing
