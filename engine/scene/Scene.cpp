/*
 * Builds window-sized scenes and layers, and a layer drawn as one coloured quad. Each create runs
 * an init that chains to its base before sizing the node. The colour and opacity set there come
 * back as the tint that draw reads.
 */
#include "scene/Scene.h"

#include "base/Trace.h"
#include "render/DrawList.h"
#include "runtime/SceneRunner.h"

namespace spoke {

namespace {

void fillWindow(Node* node) {
    node->setAnchorPoint(Vec2(0, 0));
    // Read once, at init: nothing here follows a later change of window size.
    node->setContentSize(SceneRunner::shared().windowSize());
}

// Written before the children enter, so a scene's event comes before its layers'.
void traceEnter(const Node* node) {
    trace::Event("enter").add("class", node->className()).emit();
}

} // namespace

Scene* Scene::create() {
    return makePooled(new Scene, &Scene::init);
}

bool Scene::init() {
    if (!Node::init()) return false;
    fillWindow(this);
    return true;
}

void Scene::onEnterStage() {
    traceEnter(this);
    Node::onEnterStage();
}

Layer* Layer::create() {
    return makePooled(new Layer, &Layer::init);
}

bool Layer::init() {
    if (!Node::init()) return false;
    fillWindow(this);
    return true;
}

void Layer::onEnterStage() {
    traceEnter(this);
    Node::onEnterStage();
}

ColourLayer::ColourLayer() {
    // The quad is built from the current content size, so the box still bounds it after a resize.
    setDrawnArea(DrawnArea::ContentBox);
}

ColourLayer* ColourLayer::create(Rgba colour) {
    const Size window = SceneRunner::shared().windowSize();
    return create(colour, window.width, window.height);
}

ColourLayer* ColourLayer::create(Rgba colour, float width, float height) {
    return makePooled(new ColourLayer, &ColourLayer::initWithColour, colour, width, height);
}

bool ColourLayer::initWithColour(Rgba colour, float width, float height) {
    if (!Layer::init()) return false;
    setColour(Rgb{colour.r, colour.g, colour.b});
    setOpacity(colour.a);
    // Must follow Layer::init, which has just set the window's size.
    setContentSize(Size(width, height));
    return true;
}

void ColourLayer::draw(DrawList& list, const Transform& world) {
    const Size size = contentSize();
    const Rgba tint = displayedTint();
    // Node y runs up and texture rows run down: in a 100 by 50 layer, corner (0, 50) takes texture
    // (0, 0).
    const Vertex corners[4] = {
        {world.apply(Vec2(0, size.height)), Vec2(0, 0), tint},
        {world.apply(Vec2(size.width, size.height)), Vec2(1, 0), tint},
        {world.apply(Vec2(0, 0)), Vec2(0, 1), tint},
        {world.apply(Vec2(size.width, 0)), Vec2(1, 1), tint},
    };
    list.addQuad(nullptr, corners);
}

} // namespace spoke
