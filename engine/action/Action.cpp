/*
 * Runs changes on nodes over time. start() binds an action to its node and, where a property is
 * animated, notes the value to begin from; step() adds the frame's time, which timed actions turn
 * into a fraction for progress() to apply to the node. Sequence and RepeatForever drive other
 * actions through the same calls and hand on the time that a finished one did not use. start() has
 * to come before step(), because progress() uses target_ without checking it.
 */
#include "action/Action.h"

#include "scene/Node.h"

#include <algorithm>
#include <cmath>

namespace spoke {

namespace {

double durationOf(const Action& action) {
    auto* timed = dynamic_cast<const TimedAction*>(&action);
    return timed ? timed->duration() : 0.0;
}

// The part of the last step of `dt` seconds that a finished action did not use. An action
// without a duration uses none of it.
double leftoverOf(const Action& action, double dt) {
    auto* timed = dynamic_cast<const TimedAction*>(&action);
    if (!timed) return dt;
    // A delay of 0.5 s whose clock stands at 0.51 leaves 0.01. An action done within the tolerance
    // can be a hair short, which the lower bound turns into 0.
    return std::max(0.0, timed->elapsed() - timed->duration());
}

// Written as a weighted sum so that t = 1 gives exactly the end value, without a rounding
// remainder.
float lerp(float from, float to, float t) {
    return from * (1 - t) + to * t;
}

} // namespace

void Action::start(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

TimedAction::TimedAction(double duration) : duration_(std::max(0.0, duration)) {}

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

// A zero duration goes straight to 1 without dividing. The qualified isDone() looks at the clock
// even for a Sequence, whose own override reports on its parts.
void TimedAction::step(double dt) {
    elapsed_ += dt;
    // The last step lands exactly on 1 even when the sum of frame times falls a hair short.
    double t = (duration_ <= 0 || TimedAction::isDone()) ? 1.0 : std::min(1.0, elapsed_ / duration_);
    progress(static_cast<float>(t));
}

bool TimedAction::isDone() const {
    return elapsed_ >= duration_ - kTimeTolerance;
}

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    std::vector<Ref<Action>> kept;
    double duration = 0;
    for (Action* action : actions) {
        // Null entries are dropped, so a list may hold an action that is only sometimes there.
        if (!action) continue;
        kept.emplace_back(action);
        duration += durationOf(*action);
    }
    return pooled(new Sequence(std::move(kept), duration));
}

Sequence::Sequence(std::vector<Ref<Action>> actions, double duration)
    : TimedAction(duration), actions_(std::move(actions)) {}

void Sequence::start(Node* target) {
    // Its parts may have been re-timed since the last run.
    double duration = 0;
    for (const Ref<Action>& action : actions_)
        duration += durationOf(*action);
    setDuration(duration);
    TimedAction::start(target);
    current_ = 0;
    done_ = false;
    // Only the first part starts now. The others start when reached, so each reads the node as the
    // parts before it left it: two MoveBy in a row add up.
    if (!actions_.empty()) actions_.front()->start(target);
}

void Sequence::step(double dt) {
    // Keeps the sequence's own clock, from which an enclosing Sequence or RepeatForever works out
    // the left-over time.
    TimedAction::step(dt);
    double remaining = dt;
    while (current_ < actions_.size()) {
        Action& action = *actions_[current_];
        action.step(remaining);
        // A call-back may have stopped this sequence (or destroyed its node).
        if (!target_) return;
        if (!action.isDone()) return;
        // With a step of 0.1, a delay of 0.25 that stood at 0.2 ends at 0.3 and passes 0.05 on; a
        // call-back passes on all it was given.
        remaining = leftoverOf(action, remaining);
        action.stop();
        if (++current_ < actions_.size()) actions_[current_]->start(target_);
    }
    // Reached only past the last part; an empty sequence gets here on its first step.
    done_ = true;
}

bool Sequence::isDone() const {
    return done_;
}

void Sequence::stop() {
    // After the last part current_ equals the size, and every part has already been stopped.
    if (current_ < actions_.size()) actions_[current_]->stop();
    TimedAction::stop();
}

RepeatForever* RepeatForever::create(Action* action) {
    return action ? pooled(new RepeatForever(action)) : nullptr;
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}

void RepeatForever::step(double dt) {
    inner_->step(dt);
    // target_ is checked again each round because a call-back inside the inner action may have
    // stopped this one.
    while (target_ && inner_->isDone()) {
        // Read before the restart, which sets the clock back to 0. A round of 0.1 s given 0.25
        // leaves 0.15, then 0.05, which the third round keeps.
        double left = leftoverOf(*inner_, dt);
        inner_->start(target_);
        // An instantaneous round runs once a frame; anything else catches up within the frame.
        if (durationOf(*inner_) <= TimedAction::kTimeTolerance || left <= 0) return;
        dt = left;
        inner_->step(dt);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

Delay* Delay::create(double seconds) {
    return pooled(new Delay(seconds));
}

CallBack* CallBack::create(std::function<void()> function) {
    return pooled(new CallBack(std::move(function)));
}

void CallBack::start(Node* target) {
    Action::start(target);
    done_ = false;
}

void CallBack::step(double) {
    if (done_) return;
    // Marked first: the function may restart or stop this very action.
    done_ = true;
    if (function_) function_();
}

FadeTo* FadeTo::create(double seconds, uint8_t opacity) {
    return pooled(new FadeTo(seconds, opacity));
}
FadeIn* FadeIn::create(double seconds) {
    return pooled(new FadeIn(seconds, 255));
}
FadeOut* FadeOut::create(double seconds) {
    return pooled(new FadeOut(seconds, 0));
}

void FadeTo::start(Node* target) {
    TimedAction::start(target);
    from_ = target->opacity();
}

void FadeTo::progress(float t) {
    float value = lerp(from_, to_, t);
    // Rounded to the nearest value, as the cast alone would cut 254.9 down to 254.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

ScaleTo* ScaleTo::create(double seconds, float scale) {
    return pooled(new ScaleTo(seconds, scale, scale));
}
ScaleTo* ScaleTo::create(double seconds, float sx, float sy) {
    return pooled(new ScaleTo(seconds, sx, sy));
}

void ScaleTo::start(Node* target) {
    TimedAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}

void ScaleTo::progress(float t) {
    target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}

RotateBy* RotateBy::create(double seconds, float degrees) {
    return pooled(new RotateBy(seconds, degrees));
}

void RotateBy::start(Node* target) {
    TimedAction::start(target);
    from_ = target->rotation();
}

void RotateBy::progress(float t) {
    // Worked out from the starting angle each time, so rounding errors do not pile up over the
    // frames.
    target_->setRotation(from_ + by_ * t);
}

RotateTo* RotateTo::create(double seconds, float degrees) {
    return pooled(new RotateTo(seconds, degrees));
}

void RotateTo::start(Node* target) {
    TimedAction::start(target);
    from_ = target->rotation();
}

void RotateTo::progress(float t) {
    // The angle is not wrapped: from 350 to 10 the node turns back through 340 degrees, not on
    // through 20.
    target_->setRotation(lerp(from_, to_, t));
}

MoveBy* MoveBy::create(double seconds, Vec2 by) {
    return pooled(new MoveBy(seconds, by));
}

void MoveBy::start(Node* target) {
    TimedAction::start(target);
    from_ = target->position();
}

void MoveBy::progress(float t) {
    // This overwrites the position, so two moves running on one node at once do not add up; the
    // later write wins.
    target_->setPosition(from_ + by_ * t);
}

MoveTo* MoveTo::create(double seconds, Vec2 to) {
    return pooled(new MoveTo(seconds, to));
}

void MoveTo::start(Node* target) {
    TimedAction::start(target);
    from_ = target->position();
}

void MoveTo::progress(float t) {
    target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

} // namespace spoke
