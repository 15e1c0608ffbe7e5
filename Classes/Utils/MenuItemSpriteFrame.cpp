#include "Utils/MenuItemSpriteFrame.h"

#include "action/Action.h"
#include "base/Log.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

using namespace spoke;

namespace {

// How long the item takes to grow when pressed and to shrink back when let go.
constexpr double kFeedbackSeconds = 0.1;

// The sprite of a frame in the cache; no image for an empty name or one the cache lacks (logged,
// as a sprite logs it).
Sprite* imageOf(const std::string& frameName) {
    if (frameName.empty()) return nullptr;
    SpriteFrame* frame = SpriteFrameCache::shared().frame(frameName);
    if (!frame) log("sprite frame not found: %s", frameName.c_str());
    return frame ? Sprite::createWithFrame(frame) : nullptr;
}

} // namespace

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const Callback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled) {
    return create(normal, selected, disabled, Callback());
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled, const Callback& callback) {
    return makePooled(new MenuItemSpriteFrame, &MenuItemSpriteFrame::initWithFrames, normal, selected,
                      disabled, callback);
}

bool MenuItemSpriteFrame::initWithFrames(const std::string& normal, const std::string& selected,
                                         const std::string& disabled, const Callback& callback) {
    return initWithImages(imageOf(normal), imageOf(selected), imageOf(disabled), callback);
}

MenuItemSpriteFrame::~MenuItemSpriteFrame() = default;

void MenuItemSpriteFrame::pressBegan() {
    ImageMenuItem::pressBegan();
    if (!isEnabled()) return;
    // A press during the spring-back keeps the size and colour from before the first press,
    // not the half-way ones.
    if (actionByTag(kFeedbackActionTag)) {
        stopActionByTag(kFeedbackActionTag);
    } else {
        restingScale_ = Vec2(scaleX(), scaleY());
        restingColour_ = colour();
    }
    runFeedback(restingScale_.x * selectedScaleRatio_, restingScale_.y * selectedScaleRatio_);
    setColour(selectedColour_);
}

void MenuItemSpriteFrame::pressLeft() {
    ImageMenuItem::pressLeft();
    if (!isEnabled()) return;
    stopActionByTag(kFeedbackActionTag);
    runFeedback(restingScale_.x, restingScale_.y);
    setColour(restingColour_);
}

void MenuItemSpriteFrame::activate() {
    if (!isEnabled()) return;
    // The callback sees the item at rest: it may read its size or move it elsewhere.
    stopActionByTag(kFeedbackActionTag);
    setScale(restingScale_.x, restingScale_.y);
    setColour(restingColour_);
    ImageMenuItem::activate();
}

void MenuItemSpriteFrame::runFeedback(float scaleX, float scaleY) {
    Action* scale = ScaleTo::create(kFeedbackSeconds, scaleX, scaleY);
    scale->setTag(kFeedbackActionTag);
    runAction(scale);
}
