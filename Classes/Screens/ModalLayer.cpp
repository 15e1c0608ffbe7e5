#include "Screens/ModalLayer.h"

#include "runtime/Events.h"

using namespace spoke;

bool ModalLayer::init() {
    return Layer::init();
}

void ModalLayer::onEnterStage() {
    Layer::onEnterStage();
    if (touchListener_) return;
    // The layer sits above the play scene, so every touch that no button of ours takes stops
    // here instead of reaching the play layer or the pause button beneath.
    TouchListener* listener = TouchListener::createOneByOne();
    listener->setSwallowTouches(true);
    listener->touchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    EventDispatcher::shared().addListener(listener, this);
    touchListener_ = listener;
}

void ModalLayer::onLeaveStage() {
    if (touchListener_) EventDispatcher::shared().removeListener(touchListener_);
    touchListener_ = nullptr;
    Layer::onLeaveStage();
}

bool ModalLayer::onTouchBegan(Touch*) {
    return true;
}

void ModalLayer::menuCloseCallBack(MenuItem*) {
    removeFromParent(true);
}
