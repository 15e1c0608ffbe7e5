#pragma once
#include "base/Geometry.h"
#include "base/Object.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace spoke {

class Action;
class DrawList;
class Texture;

// A node of the scene tree. Position, anchor point and content size are in design points in
// the parent's space; rotation is clockwise in degrees. A parent holds a reference on each
// child. Children are kept in drawing order: by z-order, ties in order of arrival; children
// with a negative z-order are drawn before their parent, the rest after it. Nodes start on a
// cache line, so that the fields the frame's drawing reads (first below) span as few as can be.
class alignas(64) Node : public Object {
  public:
    static constexpr int kNoTag = -1;

    // An empty node, handed to the release pool.
    static Node* create();
    ~Node() override;

    // Two-phase construction: factories call init() after allocation. Default: true.
    virtual bool init();

    // Tree.
    // Adds child at zOrder with tag (by default its own), after the children already at that
    // z-order. Refuses, changing nothing, a null child (silently), a child that already has a
    // parent, and this node or one of its ancestors, which would make a loop (both logged).
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // The first child added with the tag, or null.
    Node* childByTag(int tag) const;
    // Children in drawing order.
    const std::vector<Node*>& children() const { return children_; }
    Node* parent() const { return parent_; }
    // Removal with clean-up stops the removed node's actions and timers (and its subtree's).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    int zOrder() const { return zOrder_; }
    // Changes the z-order; the parent re-sorts (arrival order is kept for ties).
    void setZOrder(int z);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Geometry.
    Vec2 position() const { return position_; }
    // The setters keep the cached transform when the value does not change: most nodes are set
    // to where they already are every frame. Inline: the game sets every body's sprite every
    // frame.
    void setPosition(Vec2 p) {
        if (p == position_) return;
        position_ = p;
        markTransformDirty();
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    // Anchor point as a fraction of the content size; (0.5, 0.5) is the middle.
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 anchor);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The x scale (the uniform scale when both are equal).
    float scale() const { return scaleX_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise);
    // The same with the cosine and sine of the turn known already (a physics body's), so that
    // they are not worked out again; the caller keeps them true to the angle.
    void setRotation(float degreesClockwise, float cosine, float sine) {
        if (degreesClockwise == rotation_) return;
        rotation_ = degreesClockwise;
        turnedBy_ = degreesClockwise;
        cosine_ = cosine;
        sine_ = sine;
        markTransformDirty();
    }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // Colour and opacity. With cascading on, a node passes its displayed colour and opacity
    // on to its children, which multiply them with their own.
    Rgb colour() const { return colour_; }
    virtual void setColour(Rgb c);
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o);
    Rgb displayedColour() const { return parent_ && parent_->cascadeColour_ ? cascadedColour() : colour_; }
    uint8_t displayedOpacity() const {
        return parent_ && parent_->cascadeOpacity_ ? cascadedOpacity() : opacity_;
    }
    // The displayed colour and opacity together, as quads carry them.
    Rgba displayedTint() const {
        if (!parent_ || !(parent_->cascadeColour_ || parent_->cascadeOpacity_))
            return Rgba{colour_.r, colour_.g, colour_.b, opacity_};
        const Rgb c = displayedColour();
        return Rgba{c.r, c.g, c.b, displayedOpacity()};
    }
    bool cascadesColour() const { return cascadeColour_; }
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadeColour(bool on) { cascadeColour_ = on; }
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }

    // Spaces.
    // Maps the node's own space (origin at its bottom-left corner) into its parent's space.
    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    Transform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle in the parent's space, after scale and rotation.
    Rect boundingBox() const;

    // Stage. A node is on stage while it belongs to the running scene's tree. Its actions and
    // timers advance only while it is on stage.
    virtual void onEnterStage();
    virtual void onLeaveStage();
    virtual void onEntryTransitionFinished();
    virtual void onExitTransitionStarted();
    bool isOnStage() const { return onStage_; }
    // Stops this node's actions and timers and those of its whole subtree.
    virtual void cleanup();

    // Actions. The node retains a running action until it finishes or is stopped.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    int runningActionCount() const;

    // Timers. update(dt) runs every frame once scheduled; keyed callbacks run at an interval
    // or once. Rescheduling a key replaces it.
    void scheduleEveryFrame();
    void unscheduleEveryFrame();
    virtual void update(float dt);
    void schedule(const std::string& key, float intervalSeconds, std::function<void(float)> callback);
    void scheduleOnce(const std::string& key, float delaySeconds, std::function<void(float)> callback);
    void unschedule(const std::string& key);
    void unscheduleAll();

    // Drawing. visit() draws the subtree in order; draw() adds the node's own quads with its
    // world transform and displayed colour and opacity. What a node's own quads may cover is
    // its kind's drawn area: nothing (a plain node, an empty sprite), its content box (a
    // sprite, a colour layer) or anywhere (text, particles). A quad wholly outside the list's
    // visible area is left out. A subtree of nodes that draw nothing or inside their content
    // boxes, still since the frame before and wholly outside the visible area, is passed over
    // without a visit.
    enum class DrawnArea : uint8_t { Nothing, ContentBox, Anywhere };
    void visit(DrawList& list, const Transform& parentWorld);
    virtual void draw(DrawList& list, const Transform& world);

    // The C++ class name of the object ("GameScene"), without namespaces.
    std::string className() const;

    Node();

  protected:
    // Node kinds that draw say where when made, or when what they draw changes.
    void setDrawnArea(DrawnArea area);
    // A kind drawn as one textured quad from its origin (a sprite) gives the quad here, and the
    // visit draws it without a virtual call: most of a scene's quads are such. A null texture
    // leaves the drawing to draw(). The quad is tinted with the displayed colour and opacity.
    void setOwnQuad(Texture* texture, Size size, const Rect& uv) {
        quadTexture_ = texture;
        quadSize_ = size;
        quadUv_ = uv;
    }
    Texture* ownQuadTexture() const { return quadTexture_; }
    Size ownQuadSize() const { return quadSize_; }
    // Adds the quad given by setOwnQuad(), unless it lies wholly off the visible area.
    void drawOwnQuad(DrawList& list, const Transform& world) const;

  private:
    void insertSorted(Node* child);
    void detachChild(Node* child, bool cleanup);
    void markTransformDirty() {
        transformDirty_ = true;
        // The node's box in its parent's space moved.
        if (parent_ && parent_->subtreeBoxState_ != SubtreeBox::Unknown) parent_->forgetSubtreeBox();
    }
    void forgetSubtreeBox();
    void workOutSubtreeBox();
    void workOutTransform() const;
    void visitTree(DrawList& list, const Transform& parentWorld, bool parentOnlyMoves);
    void visitLeaf(DrawList& list, const Transform& parentWorld, bool parentOnlyMoves);
    void visitChild(DrawList& list, const Transform& parentWorld, bool parentOnlyMoves);
    void drawSelf(DrawList& list, const Transform& world);
    Rgb cascadedColour() const;
    uint8_t cascadedOpacity() const;

    // The fields are in the order the scene visit reads them: the frame's drawing of a node
    // touches its first two cache lines or so, the step before it having pushed them out.
    // Read by every visit.
    int zOrder_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool visible_ = true;
    DrawnArea drawnArea_ = DrawnArea::Nothing;
    mutable bool transformDirty_ = true;
    mutable bool translationOnly_ = false; // toParent_ only moves
    Rgb colour_;
    uint8_t opacity_ = 255;
    bool cascadeColour_ = false;
    bool cascadeOpacity_ = false;
    // The box around the content boxes the whole subtree draws in, in the node's own space
    // (hidden children included), worked out once the subtree has kept still for a frame and
    // forgotten as soon as anything in it moves, grows, gains or loses a node. Bounded only
    // when no node of the subtree draws anywhere; empty when none draws at all.
    enum class SubtreeBox : uint8_t { Unknown, Settling, Known };
    SubtreeBox subtreeBoxState_ = SubtreeBox::Unknown;
    bool subtreeBounded_ = false;
    bool subtreeDraws_ = false;
    // Read every frame for each node with actions or timers.
    bool onStage_ = false;
    mutable Transform toParent_;
    // The textured quad the node draws, if its kind gave one: size in points, uv in texture
    // coordinates (rows top down).
    Texture* quadTexture_ = nullptr;
    Size quadSize_;
    Rect quadUv_;
    Rect subtreeBox_;

    // Read when the transform is worked out again.
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    // The rotation the sine and cosine below belong to (none yet).
    mutable float turnedBy_ = std::numeric_limits<float>::quiet_NaN();
    mutable float cosine_ = 1, sine_ = 0;

    int tag_ = kNoTag;
    uint64_t arrival_ = 0;
};

} // namespace spoke
