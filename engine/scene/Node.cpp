#include "scene/Node.h"

#include "action/ActionRunner.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "render/DrawList.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "runtime/Scheduler.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace spoke {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Ties in z-order are broken by arrival across the whole process, so a child moved to another
// parent or re-sorted keeps its place among the children that arrived before it.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

bool drawsBefore(const Node* a, const Node* b, uint64_t arrivalA, uint64_t arrivalB) {
    if (a->zOrder() != b->zOrder()) return a->zOrder() < b->zOrder();
    return arrivalA < arrivalB;
}

uint8_t multiply(uint8_t own, uint8_t inherited) {
    return static_cast<uint8_t>(own * inherited / 255);
}

// The children as they are now, kept alive while callbacks add or remove nodes.
std::vector<Ref<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<Ref<Node>>(children.begin(), children.end());
}

} // namespace

Node::Node() = default;

Node* Node::create() {
    return makePooled(new Node, &Node::init);
}

Node::~Node() {
    ActionRunner::shared().stopAll(this);
    Scheduler::shared().unscheduleAll(this);
    EventDispatcher::shared().removeListenersFor(this);
    std::vector<Node*> children = std::move(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    if (child) addChild(child, child->zOrder(), child->tag());
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->tag());
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child->parent_) {
        log("addChild: %s already has a parent", child->className().c_str());
        return;
    }
    // A node under itself would make a loop that every walk of the tree follows for ever.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("addChild: %s cannot go under itself", child->className().c_str());
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    insertSorted(child);
    forgetSubtreeBox();
    if (onStage_) {
        child->onEnterStage();
        if (!SceneRunner::shared().isInTransition()) child->onEntryTransitionFinished();
    }
}

void Node::insertSorted(Node* child) {
    auto at = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return drawsBefore(a, b, a->arrival_, b->arrival_);
    });
    children_.insert(at, child);
}

Node* Node::childByTag(int tag) const {
    // Drawing order is not arrival order: the first added is the one that arrived earliest.
    Node* first = nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag && (!first || child->arrival_ < first->arrival_)) first = child;
    return first;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = childByTag(tag);
    if (!child) {
        log("removeChildByTag: no child with tag %d", tag);
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    for (const Ref<Node>& child : snapshot(children_))
        removeChild(child.get(), cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The callbacks below may remove the child again or drop other references to it.
    Ref<Node> keep(child);
    if (child->onStage_) {
        child->onExitTransitionStarted();
        child->onLeaveStage();
    }
    if (cleanup) child->cleanup();
    auto at = std::find(children_.begin(), children_.end(), child);
    if (at == children_.end() || child->parent_ != this) return;
    children_.erase(at);
    child->parent_ = nullptr;
    forgetSubtreeBox();
    child->release();
}

void Node::setZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_->insertSorted(this);
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    markTransformDirty();
    forgetSubtreeBox();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    setScale(sx, scaleY_);
}

void Node::setScaleY(float sy) {
    setScale(scaleX_, sy);
}

void Node::setRotation(float degreesClockwise) {
    if (degreesClockwise == rotation_) return;
    rotation_ = degreesClockwise;
    markTransformDirty();
}

// A node whose box is known has the boxes of its whole subtree known, so the walk up stops at
// the first node whose box is not.
void Node::forgetSubtreeBox() {
    for (Node* n = this; n && n->subtreeBoxState_ != SubtreeBox::Unknown; n = n->parent_)
        n->subtreeBoxState_ = SubtreeBox::Unknown;
}

void Node::workOutSubtreeBox() {
    bool bounded = drawnArea_ != DrawnArea::Anywhere;
    bool draws = drawnArea_ == DrawnArea::ContentBox;
    float x0 = 0, y0 = 0, x1 = contentSize_.width, y1 = contentSize_.height;
    for (Node* child : children_) {
        if (child->subtreeBoxState_ != SubtreeBox::Known) child->workOutSubtreeBox();
        bounded = bounded && child->subtreeBounded_;
        if (!bounded || !child->subtreeDraws_) continue;
        const Rect box = child->nodeToParentTransform().applyToRect(child->subtreeBox_);
        if (!draws) {
            x0 = box.minX(), y0 = box.minY(), x1 = box.maxX(), y1 = box.maxY();
            draws = true;
            continue;
        }
        x0 = std::min(x0, box.minX());
        y0 = std::min(y0, box.minY());
        x1 = std::max(x1, box.maxX());
        y1 = std::max(y1, box.maxY());
    }
    subtreeBounded_ = bounded;
    subtreeDraws_ = draws;
    subtreeBox_ = Rect(x0, y0, x1 - x0, y1 - y0);
    subtreeBoxState_ = SubtreeBox::Known;
}

void Node::setDrawnArea(DrawnArea area) {
    if (area == drawnArea_) return;
    drawnArea_ = area;
    forgetSubtreeBox();
}

void Node::setColour(Rgb c) {
    colour_ = c;
}

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
}

// Worked out from the ancestors on every read: trees are shallow, and nothing goes stale when
// a parent's colour or cascade changes.
Rgb Node::cascadedColour() const {
    Rgb inherited = parent_->displayedColour();
    return Rgb{multiply(colour_.r, inherited.r), multiply(colour_.g, inherited.g),
               multiply(colour_.b, inherited.b)};
}

uint8_t Node::cascadedOpacity() const {
    return multiply(opacity_, parent_->displayedOpacity());
}

Transform Node::nodeToParentTransform() const {
    if (transformDirty_) workOutTransform();
    return toParent_;
}

// Nothing is returned: the visit, which works out most transforms, reads the fields it needs
// one by one. Read whole right after they were written one by one, as a returned copy would
// be, they would wait for the writes to land.
void Node::workOutTransform() const {
    // A node that moved without turning keeps its sine and cosine.
    if (rotation_ != turnedBy_) {
        const float radians = rotation_ * kPi / 180.0f;
        cosine_ = std::cos(radians);
        sine_ = std::sin(radians);
        turnedBy_ = rotation_;
    }
    const float cosine = cosine_, sine = sine_;
    // Clockwise in a y-up space turns +x towards -y.
    Transform& t = toParent_;
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    const Vec2 pivot(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    t.tx = position_.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = position_.y - (t.b * pivot.x + t.d * pivot.y);
    translationOnly_ = t.onlyMoves();
    transformDirty_ = false;
}

Transform Node::nodeToWorldTransform() const {
    Transform world = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        world = p->nodeToParentTransform() * world;
    return world;
}

Transform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Node::onEnterStage() {
    onStage_ = true;
    for (const Ref<Node>& child : snapshot(children_))
        if (child->parent_ == this && !child->onStage_) child->onEnterStage();
}

void Node::onLeaveStage() {
    for (const Ref<Node>& child : snapshot(children_))
        if (child->parent_ == this && child->onStage_) child->onLeaveStage();
    onStage_ = false;
}

void Node::onEntryTransitionFinished() {
    for (const Ref<Node>& child : snapshot(children_))
        if (child->parent_ == this) child->onEntryTransitionFinished();
}

void Node::onExitTransitionStarted() {
    for (const Ref<Node>& child : snapshot(children_))
        if (child->parent_ == this) child->onExitTransitionStarted();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    for (const Ref<Node>& child : snapshot(children_))
        child->cleanup();
}

Action* Node::runAction(Action* action) {
    ActionRunner::shared().run(action, this);
    return action;
}

void Node::stopAllActions() {
    ActionRunner::shared().stopAll(this);
}

void Node::stopAction(Action* action) {
    ActionRunner::shared().stop(action);
}

void Node::stopActionByTag(int tag) {
    ActionRunner::shared().stopByTag(this, tag);
}

Action* Node::actionByTag(int tag) const {
    return ActionRunner::shared().byTag(this, tag);
}

int Node::runningActionCount() const {
    return ActionRunner::shared().count(this);
}

void Node::scheduleEveryFrame() {
    Scheduler::shared().scheduleEveryFrame(this);
}

void Node::unscheduleEveryFrame() {
    Scheduler::shared().unscheduleEveryFrame(this);
}

void Node::update(float) {}

void Node::schedule(const std::string& key, float intervalSeconds, std::function<void(float)> callback) {
    Scheduler::shared().schedule(this, key, intervalSeconds, false, std::move(callback));
}

void Node::scheduleOnce(const std::string& key, float delaySeconds, std::function<void(float)> callback) {
    Scheduler::shared().schedule(this, key, delaySeconds, true, std::move(callback));
}

void Node::unschedule(const std::string& key) {
    Scheduler::shared().unschedule(this, key);
}

void Node::unscheduleAll() {
    Scheduler::shared().unscheduleAll(this);
}

namespace {

// The box around a rectangle once transformed, from its centre and half extents: what
// Transform::applyToRect gives, in fewer steps, for every group of every frame.
Rect worldBox(const Transform& t, const Rect& r) {
    const Size size = r.size;
    const Vec2 mid = t.apply(Vec2(r.midX(), r.midY()));
    const float halfWidth = (std::abs(t.a) * size.width + std::abs(t.c) * size.height) / 2;
    const float halfHeight = (std::abs(t.b) * size.width + std::abs(t.d) * size.height) / 2;
    return Rect(mid.x - halfWidth, mid.y - halfHeight, 2 * halfWidth, 2 * halfHeight);
}

// A node's world transform from its parent's and its own. A node that only moves its children
// takes its parent's a to d as they are, and a node under a parent that only moves takes its
// own: the full product would give the same values.
[[gnu::always_inline]] inline Transform placed(const Transform& parentWorld, bool parentOnlyMoves,
                                               const Transform& toParent, bool translationOnly) {
    const Transform& p = parentWorld;
    if (!translationOnly) {
        if (!parentOnlyMoves) return parentWorld * toParent;
        return {toParent.a, toParent.b, toParent.c, toParent.d, toParent.tx + p.tx, toParent.ty + p.ty};
    }
    return {p.a,
            p.b,
            p.c,
            p.d,
            p.a * toParent.tx + p.c * toParent.ty + p.tx,
            p.b * toParent.tx + p.d * toParent.ty + p.ty};
}

} // namespace

void Node::visit(DrawList& list, const Transform& parentWorld) {
    visitChild(list, parentWorld, parentWorld.onlyMoves());
}

// The walk under visit(): whether the parent's world transform only moves is known from the
// walk, not read again off its values at every node.
void Node::visitTree(DrawList& list, const Transform& parentWorld, bool parentOnlyMoves) {
    if (transformDirty_) workOutTransform();
    const Transform world = placed(parentWorld, parentOnlyMoves, toParent_, translationOnly_);
    if (subtreeBoxState_ == SubtreeBox::Unknown) {
        subtreeBoxState_ = SubtreeBox::Settling;
    } else {
        // Still since the last frame.
        if (subtreeBoxState_ == SubtreeBox::Settling) workOutSubtreeBox();
        if (subtreeBounded_ && (!subtreeDraws_ || list.isOutsideVisibleArea(worldBox(world, subtreeBox_))))
            return;
    }
    const bool worldOnlyMoves = parentOnlyMoves & translationOnly_;
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visitChild(list, world, worldOnlyMoves);
    // Each quad wholly off the visible area is left out as it is made.
    drawSelf(list, world);
    for (; i < children_.size(); ++i)
        children_[i]->visitChild(list, world, worldOnlyMoves);
}

// Most nodes of a scene are leaves: their visit is made in their parent's, without a call.
inline void Node::visitLeaf(DrawList& list, const Transform& parentWorld, bool parentOnlyMoves) {
    if (drawnArea_ == DrawnArea::Nothing) return;
    if (transformDirty_) workOutTransform();
    drawSelf(list, placed(parentWorld, parentOnlyMoves, toParent_, translationOnly_));
}

inline void Node::drawSelf(DrawList& list, const Transform& world) {
    if (quadTexture_)
        drawOwnQuad(list, world);
    else if (drawnArea_ != DrawnArea::Nothing)
        draw(list, world);
}

void Node::drawOwnQuad(DrawList& list, const Transform& world) const {
    Texture* texture = quadTexture_;
    if (!texture) return;
    const Size size = quadSize_;
    const Rgba tint = displayedTint();
    // The corners as Transform::apply gives them, bit for bit, from two products an edge.
    const Vec2 across(world.a * size.width, world.b * size.width);
    const Vec2 up(world.c * size.height, world.d * size.height);
    const Vec2 topLeft(up.x + world.tx, up.y + world.ty);
    const Vec2 topRight(across.x + up.x + world.tx, across.y + up.y + world.ty);
    const Vec2 bottomLeft(world.tx, world.ty);
    const Vec2 bottomRight(across.x + world.tx, across.y + world.ty);
    if (list.isOutsideVisibleArea(topLeft, topRight, bottomLeft, bottomRight)) return;
    Vertex* corners = list.appendQuad(texture);
    const Rect& uv = quadUv_;
    corners[0] = {topLeft, Vec2(uv.minX(), uv.minY()), tint};
    corners[1] = {topRight, Vec2(uv.maxX(), uv.minY()), tint};
    corners[2] = {bottomLeft, Vec2(uv.minX(), uv.maxY()), tint};
    corners[3] = {bottomRight, Vec2(uv.maxX(), uv.maxY()), tint};
}

inline void Node::visitChild(DrawList& list, const Transform& parentWorld, bool parentOnlyMoves) {
    if (!visible_) return;
    if (children_.empty())
        visitLeaf(list, parentWorld, parentOnlyMoves);
    else
        visitTree(list, parentWorld, parentOnlyMoves);
}

void Node::draw(DrawList&, const Transform&) {}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

} // namespace spoke
