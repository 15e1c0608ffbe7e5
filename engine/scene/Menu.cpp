/*
 * Turns one finger's touches into presses and activations of items held under a common parent
 * node. The parent's listener drives touchBegan, touchMoved, then touchEnded or touchCancelled,
 * which share tracking_ (a touch is claimed) and active_ (the item it is on now). Items get
 * pressBegan and pressLeft as the finger arrives and leaves, and pressLeft followed by activate
 * when it lifts on them. The image variant answers by switching which child is visible; the toggle
 * variant passes presses to its current state and moves to the next one before its callback runs.
 */
#include "scene/Menu.h"

#include "runtime/Events.h"
#include "runtime/SceneRunner.h"

#include <algorithm>

namespace spoke {

MenuItem::MenuItem() = default;

bool MenuItem::init() {
    if (!Node::init()) return false;
    // Items are placed by their centre, so a press that scales an item keeps it in place.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColour(true);
    setCascadeOpacity(true);
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::pressBegan() {
    pressed_ = true;
}

void MenuItem::pressLeft() {
    pressed_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last reference to the item or replace its own callback.
    Ref<MenuItem> keep(this);
    Callback callback = callback_;
    callback(this);
}

Rect MenuItem::touchArea() const {
    const Size size = contentSize();
    return Rect(0, 0, size.width, size.height);
}

ImageMenuItem* ImageMenuItem::create(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    return makePooled(new ImageMenuItem, &ImageMenuItem::initWithImages, normal, pressed, disabled,
                      std::move(callback));
}

bool ImageMenuItem::initWithImages(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    if (!MenuItem::init()) return false;
    setCallback(std::move(callback));
    // One node can sit in the tree only once, so an image given for two slots fills the first.
    if (pressed == normal) pressed = nullptr;
    if (disabled == normal || disabled == pressed) disabled = nullptr;
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    // These pointers hold no reference of their own: addChild retains each image, so being a child
    // is what keeps it alive.
    for (Node* image : {normal_, pressed_, disabled_}) {
        if (!image) continue;
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    if (normal_) setContentSize(normal_->contentSize());
    showImages();
    return true;
}

void ImageMenuItem::setEnabled(bool enabled) {
    // The base call comes first because showImages reads the flag it sets; the two press overrides
    // keep the same order.
    MenuItem::setEnabled(enabled);
    showImages();
}

void ImageMenuItem::pressBegan() {
    MenuItem::pressBegan();
    showImages();
}

void ImageMenuItem::pressLeft() {
    MenuItem::pressLeft();
    showImages();
}

// Disabled wins over pressed, and a missing image falls back to the normal one, so an item
// disabled in mid-press never shows its pressed image.
void ImageMenuItem::showImages() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isPressed() && pressed_)
        shown = pressed_;
    for (Node* image : {normal_, pressed_, disabled_})
        if (image) image->setVisible(image == shown);
}

ToggleMenuItem* ToggleMenuItem::create(Callback callback, const std::vector<MenuItem*>& states) {
    return makePooled(new ToggleMenuItem, &ToggleMenuItem::initWithStates, std::move(callback), states);
}

bool ToggleMenuItem::initWithStates(Callback callback, const std::vector<MenuItem*>& states) {
    if (!MenuItem::init()) return false;
    setCallback(std::move(callback));
    for (MenuItem* state : states)
        if (state) states_.emplace_back(state);
    // selected_ starts at -1, so index 0 counts as a change and adds the first state; with no
    // states the call returns and selected_ stays -1.
    setSelectedIndex(0);
    return true;
}

void ToggleMenuItem::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(states_.size()) || index == selected_) return;
    // The state item leaves without clean-up: a press feedback still running on it resumes
    // when it is shown again.
    if (MenuItem* current = selectedItem()) removeChild(current, false);
    selected_ = index;
    MenuItem* shown = states_[static_cast<std::size_t>(index)].get();
    // Replaces the centred anchor from MenuItem::init, so the state's lower left corner meets the
    // toggle's origin and its box matches the content size copied below.
    shown->setAnchorPoint(Vec2(0, 0));
    shown->setPosition(0, 0);
    addChild(shown);
    setContentSize(shown->contentSize());
}

MenuItem* ToggleMenuItem::selectedItem() const {
    return selected_ < 0 ? nullptr : states_[static_cast<std::size_t>(selected_)].get();
}

void ToggleMenuItem::pressBegan() {
    MenuItem::pressBegan();
    if (MenuItem* state = selectedItem()) state->pressBegan();
}

void ToggleMenuItem::pressLeft() {
    MenuItem::pressLeft();
    if (MenuItem* state = selectedItem()) state->pressLeft();
}

void ToggleMenuItem::activate() {
    if (!isEnabled()) return;
    // Wraps round: with three states, index 2 goes to (2 + 1) % 3 = 0. The state's own activate is
    // not called, so its callback does not run.
    if (!states_.empty()) setSelectedIndex((selected_ + 1) % static_cast<int>(states_.size()));
    MenuItem::activate();
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    return makePooled(new Menu, &Menu::initWithItems, items);
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    setContentSize(SceneRunner::shared().windowSize());
    for (MenuItem* item : items)
        addItem(item);
    return true;
}

Menu::~Menu() {
    if (listener_) EventDispatcher::shared().removeListener(listener_);
}

void Menu::addItem(MenuItem* item, int zOrder, int tag) {
    if (item) addChild(item, zOrder, tag == kNoTag ? item->tag() : tag);
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A finger already on an item when the menu is switched off must not activate it later.
    if (!enabled) touchCancelled();
}

void Menu::layoutHorizontally(float padding) {
    const std::vector<Node*>& items = children();
    if (items.empty()) return;
    float total = padding * static_cast<float>(items.size() - 1);
    for (const Node* item : items)
        total += item->contentSize().width * item->scaleX();
    // Widths 100 and 60 with padding 10 total 170: left starts at -85, the centres land at -35 and
    // 55, and the row ends at 85. Setting the centre relies on the items' middle anchor.
    float left = -total / 2;
    for (Node* item : items) {
        const float width = item->contentSize().width * item->scaleX();
        item->setPosition(left + width / 2, 0);
        left += width + padding;
    }
}

void Menu::onEnterStage() {
    Node::onEnterStage();
    if (listener_) return;
    TouchListener* listener = TouchListener::createOneByOne();
    listener->setSwallowTouches(true);
    listener->touchBegan = [this](Touch* touch) { return touchBegan(*touch); };
    listener->touchMoved = [this](Touch* touch) { touchMoved(*touch); };
    listener->touchEnded = [this](Touch*) { touchEnded(); };
    listener->touchCancelled = [this](Touch*) { touchCancelled(); };
    EventDispatcher::shared().addListener(listener, this);
    listener_ = listener;
}

void Menu::onLeaveStage() {
    if (listener_) EventDispatcher::shared().removeListener(listener_);
    listener_ = nullptr;
    // Runs after the listener is gone, so a touch still held leaves no item pressed when the menu
    // comes back on stage.
    touchCancelled();
    Node::onLeaveStage();
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const std::vector<Node*>& items = children();
    // Children are kept in drawing order, so walking backwards meets the topmost first. A disabled
    // or hidden item is passed over and does not shield an enabled one beneath it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->touchArea().contains(item->convertToNodeSpace(worldPoint))) return item;
    }
    return nullptr;
}

MenuItem* Menu::pressedItem() const {
    return active_ && active_->parent() == this ? active_.get() : nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    // A second finger is refused while one is tracked, even if that one has slid off every item
    // and active_ is null.
    if (tracking_ || !enabled_ || !isVisible()) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    tracking_ = true;
    active_ = item;
    item->pressBegan();
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (!tracking_) return;
    MenuItem* item = itemAt(touch.location);
    MenuItem* previous = pressedItem();
    // Also returns when both are null, as the finger moves over empty space; sliding back onto an
    // item presses it again.
    if (item == previous) return;
    if (previous) previous->pressLeft();
    active_ = item;
    if (item) item->pressBegan();
}

void Menu::touchEnded() {
    // The local reference keeps the item alive once active_ is cleared. The touch state is reset
    // before activate, so a callback that disables the menu or takes it off stage finds no press
    // left to cancel.
    Ref<MenuItem> item = pressedItem();
    tracking_ = false;
    active_ = Ref<MenuItem>();
    if (!item) return;
    item->pressLeft();
    item->activate();
}

void Menu::touchCancelled() {
    MenuItem* item = pressedItem();
    if (item) item->pressLeft();
    tracking_ = false;
    active_ = Ref<MenuItem>();
}

} // namespace spoke
