#pragma once
#include "base/Ref.h"
#include "scene/Node.h"

#include <functional>
#include <vector>

namespace spoke {

class TouchListener;
struct Touch;

// An item of a menu: a node that the menu presses and activates. Items cascade their colour
// and opacity to their images.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem* sender)>;

    bool init() override;
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isPressed() const { return pressed_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // A touch began on the item or moved onto it.
    virtual void pressBegan();
    // The touch moved off the item, was cancelled or ended.
    virtual void pressLeft();
    // The touch ended on the item (right after pressLeft): runs the callback when enabled.
    virtual void activate();

    // The area that takes touches, in the item's own space.
    Rect touchArea() const;

  protected:
    MenuItem();

  private:
    Callback callback_;
    bool enabled_ = true;
    bool pressed_ = false;
};

// A menu item shown by image nodes: the normal image, the pressed one while a touch is on it
// (the normal one when there is none), the disabled one when disabled. Its content size is
// the normal image's.
class ImageMenuItem : public MenuItem {
  public:
    static ImageMenuItem* create(Node* normal, Node* pressed, Node* disabled, Callback callback);
    bool initWithImages(Node* normal, Node* pressed, Node* disabled, Callback callback);

    Node* normalImage() const { return normal_; }
    Node* pressedImage() const { return pressed_; }
    Node* disabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void pressBegan() override;
    void pressLeft() override;

  private:
    void showImages();
    Node* normal_ = nullptr;
    Node* pressed_ = nullptr;
    Node* disabled_ = nullptr;
};

// A menu item that cycles through its state items on each activation, showing one at a time;
// the callback runs after the state has changed.
class ToggleMenuItem : public MenuItem {
  public:
    static ToggleMenuItem* create(Callback callback, const std::vector<MenuItem*>& states);
    bool initWithStates(Callback callback, const std::vector<MenuItem*>& states);

    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    MenuItem* selectedItem() const;
    std::size_t stateCount() const { return states_.size(); }

    void pressBegan() override;
    void pressLeft() override;
    void activate() override;

  private:
    std::vector<Ref<MenuItem>> states_;
    int selected_ = -1;
};

// A node holding menu items, placed by its origin; items are positioned relative to it.
// While on stage it takes touches with a one-by-one swallowing listener: a touch that begins
// on an enabled, visible item is claimed; the item is activated only if the touch ends on it.
class Menu : public Node {
  public:
    static Menu* create(const std::vector<MenuItem*>& items = {});
    bool initWithItems(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void addItem(MenuItem* item, int zOrder = 0, int tag = kNoTag);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Lays the items out in a row, centred on the menu's origin, `padding` points apart.
    void layoutHorizontally(float padding);

    void onEnterStage() override;
    void onLeaveStage() override;

  private:
    // The enabled, visible item under the point (topmost first), or null.
    MenuItem* itemAt(Vec2 worldPoint) const;
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded();
    void touchCancelled();
    // The pressed item, if it is still one of this menu's items.
    MenuItem* pressedItem() const;

    bool enabled_ = true;
    bool tracking_ = false; // a touch began on an item and has not ended
    Ref<MenuItem> active_;  // the item under that touch, null while it is off every item
    TouchListener* listener_ = nullptr;
};

} // namespace spoke
