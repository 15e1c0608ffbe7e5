#pragma once
#include "scene/Menu.h"

#include <string>

// The button of every screen: images from sprite-frame names, pressed feedback by scale and tint.
class MenuItemSpriteFrame : public spoke::ImageMenuItem {
  public:
    // Scale actions of the press feedback carry this tag.
    static constexpr int kFeedbackActionTag = -1061138430;

    // Each image is the sprite of the frame of that name; an empty name, or one the sprite-frame
    // cache lacks, leaves that image out.
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const Callback& callback);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, const Callback& callback);
    template <class T>
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected, T* target,
                                       void (T::*selector)(spoke::MenuItem*)) {
        return create(normal, selected, "", target, selector);
    }
    template <class T>
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, T* target,
                                       void (T::*selector)(spoke::MenuItem*)) {
        return create(normal, selected, disabled,
                      [target, selector](spoke::MenuItem* sender) { (target->*selector)(sender); });
    }
    ~MenuItemSpriteFrame() override;

    void setSelectedScaleRatio(float ratio) { selectedScaleRatio_ = ratio; }
    void setSelectedColor(spoke::Rgb colour) { selectedColour_ = colour; }

    // Grows to the ratio times the resting scale over 0.1 s and takes the selected colour.
    void pressBegan() override;
    // Shrinks back to the resting scale over 0.1 s and takes the resting colour.
    void pressLeft() override;
    // Snaps to the resting scale and colour, then runs the callback.
    void activate() override;

  private:
    MenuItemSpriteFrame() = default;
    bool initWithFrames(const std::string& normal, const std::string& selected, const std::string& disabled,
                        const Callback& callback);
    // Scales the item to (scaleX, scaleY) over the feedback time, under the feedback tag.
    void runFeedback(float scaleX, float scaleY);
    float selectedScaleRatio_ = 1.0f;
    spoke::Vec2 restingScale_{1.0f, 1.0f};
    spoke::Rgb restingColour_{255, 255, 255};
    spoke::Rgb selectedColour_{255, 255, 255};
};
