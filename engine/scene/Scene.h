#pragma once
#include "scene/Node.h"

namespace spoke {

// The root of what the scene runner shows. Its content size is the window size; it is
// placed by its bottom-left corner. Entering the stage writes an "enter" trace event.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    void onEnterStage() override;
};

// A full-window node placed by its bottom-left corner. Entering the stage writes an "enter"
// trace event with the class name.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
    void onEnterStage() override;
};

// A layer filled with one colour; its opacity is the colour's alpha.
class ColourLayer : public Layer {
  public:
    // Window-sized.
    static ColourLayer* create(Rgba colour);
    static ColourLayer* create(Rgba colour, float width, float height);
    bool initWithColour(Rgba colour, float width, float height);
    void draw(DrawList& list, const Transform& world) override;

  protected:
    ColourLayer();
};

} // namespace spoke
