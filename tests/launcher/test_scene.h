#pragma once
#include "base/ResourcePaths.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Label.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace launcher::testing {

// A portrait phone (640 x 960 pixels, 320 x 480 points) with nothing running and the project's
// assets as the resource root; the scene runner is shut down after each test.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        spoke::ResourcePaths::shared().setRoot(TEST_ASSETS);
        auto view = std::make_unique<spoke::View>("test", spoke::Size(640, 960));
        view->setDesignResolution(spoke::Size(320, 480), spoke::ResolutionPolicy::FixedWidth);
        spoke::SceneRunner::shared().setView(std::move(view));
    }
    void TearDown() override { spoke::SceneRunner::shared().shutdown(); }
};

// The small tree the tests look into:
//   Scene
//     Layer  tag 5, z 2, at (10, 20)
//       Node  z -1, no tag         (drawn first: index 0)
//       Node  tag 7, z 0, 40 x 20 centred on (100, 200)   (index 1)
//       Label tag 7, z 1, "hello", 60 x 16 centred on (50, 50)  (index 2, the second tag 7)
struct SmallTree {
    spoke::Scene* scene;
    spoke::Node* layer;
    spoke::Node* back;
    spoke::Node* button;
    spoke::Label* label;
};

inline SmallTree makeSmallTree() {
    SmallTree t{};
    t.scene = spoke::Scene::create();
    t.layer = spoke::Layer::create();
    t.layer->setPosition(10, 20);
    t.scene->addChild(t.layer, 2, 5);
    t.button = spoke::Node::create();
    t.button->setContentSize(spoke::Size(40, 20));
    t.button->setAnchorPoint(spoke::Vec2(0.5f, 0.5f));
    t.button->setPosition(100, 200);
    t.layer->addChild(t.button, 0, 7);
    t.label = spoke::Label::create("hello", "fonts/Brimly_Basic.ttf", 12, spoke::Size(60, 16));
    t.label->setPosition(50, 50);
    t.layer->addChild(t.label, 1, 7);
    t.back = spoke::Node::create();
    t.layer->addChild(t.back, -1);
    return t;
}

} // namespace launcher::testing
