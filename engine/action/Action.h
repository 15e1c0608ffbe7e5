#pragma once
#include "base/Geometry.h"
#include "base/Object.h"
#include "base/Ref.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace spoke {

class Node;

// A timed change of a node. An action run on a node starts at once and receives the time of
// every following frame while the main loop runs and the node is on stage. Time is kept in
// double precision so that 120 frames of 1/60 s make exactly 2 s.
class Action : public Object {
  public:
    static constexpr int kNoTag = -1;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Node* target() const { return target_; }

    // Binds the action to a node and resets its clock (a repetition restarts its inner action).
    virtual void start(Node* target);
    // Advances by dt seconds.
    virtual void step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Unbinds from the node.
    virtual void stop();

  protected:
    Node* target_ = nullptr;

  private:
    int tag_ = kNoTag;
};

// An action with a duration; progress(t) is called with t from 0 to 1. It is done once its
// elapsed time reaches the duration, give or take kTimeTolerance (sums of frame times carry
// rounding errors).
class TimedAction : public Action {
  public:
    static constexpr double kTimeTolerance = 1e-9;

    double duration() const { return duration_; }
    // A new length, for the next time the action starts (an action kept to be run again).
    void setDuration(double seconds) { duration_ = seconds > 0 ? seconds : 0; }
    double elapsed() const { return elapsed_; }
    void start(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    virtual void progress(float t) = 0;

  protected:
    explicit TimedAction(double duration);

  private:
    double duration_;
    double elapsed_ = 0;
};

// Runs its actions one after the other. Time left over when one finishes flows into the next
// within the same frame, so a sequence of delays keeps exact timing.
class Sequence : public TimedAction {
  public:
    static Sequence* create(std::initializer_list<Action*> actions);
    void start(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    void stop() override;
    void progress(float) override {}

  private:
    explicit Sequence(std::vector<Ref<Action>> actions, double duration);
    std::vector<Ref<Action>> actions_;
    std::size_t current_ = 0;
    bool done_ = false;
};

// Repeats its action for ever, carrying left-over time into the next round so the period
// stays exact.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(Action* action);
    void start(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    explicit RepeatForever(Action* action) : inner_(action) {}
    Ref<Action> inner_;
};

// Waits.
class Delay : public TimedAction {
  public:
    static Delay* create(double seconds);
    void progress(float) override {}

  private:
    using TimedAction::TimedAction;
};

// Calls a function once, when reached.
class CallBack : public Action {
  public:
    static CallBack* create(std::function<void()> function);
    void start(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }

  private:
    explicit CallBack(std::function<void()> f) : function_(std::move(f)) {}
    std::function<void()> function_;
    bool done_ = false;
};

// Opacity to a value (FadeIn: to 255, FadeOut: to 0).
class FadeTo : public TimedAction {
  public:
    static FadeTo* create(double seconds, uint8_t opacity);
    void start(Node* target) override;
    void progress(float t) override;

  protected:
    FadeTo(double seconds, uint8_t opacity) : TimedAction(seconds), to_(opacity) {}

  private:
    uint8_t from_ = 0, to_;
};
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(double seconds);

  private:
    using FadeTo::FadeTo;
};
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(double seconds);

  private:
    using FadeTo::FadeTo;
};

// Scale to (sx, sy).
class ScaleTo : public TimedAction {
  public:
    static ScaleTo* create(double seconds, float scale);
    static ScaleTo* create(double seconds, float sx, float sy);
    void start(Node* target) override;
    void progress(float t) override;

  private:
    ScaleTo(double seconds, float sx, float sy) : TimedAction(seconds), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Rotation by a number of degrees (clockwise), from the rotation at the start.
class RotateBy : public TimedAction {
  public:
    static RotateBy* create(double seconds, float degrees);
    void start(Node* target) override;
    void progress(float t) override;

  private:
    RotateBy(double seconds, float degrees) : TimedAction(seconds), by_(degrees) {}
    float from_ = 0, by_;
};

// Rotation to an angle in degrees, straight from the rotation at the start.
class RotateTo : public TimedAction {
  public:
    static RotateTo* create(double seconds, float degrees);
    void start(Node* target) override;
    void progress(float t) override;

  private:
    RotateTo(double seconds, float degrees) : TimedAction(seconds), to_(degrees) {}
    float from_ = 0, to_;
};

// Move by a vector, from the position at the start.
class MoveBy : public TimedAction {
  public:
    static MoveBy* create(double seconds, Vec2 by);
    void start(Node* target) override;
    void progress(float t) override;

  private:
    MoveBy(double seconds, Vec2 by) : TimedAction(seconds), by_(by) {}
    Vec2 from_, by_;
};

// Move to a position.
class MoveTo : public TimedAction {
  public:
    static MoveTo* create(double seconds, Vec2 to);
    void start(Node* target) override;
    void progress(float t) override;

  private:
    MoveTo(double seconds, Vec2 to) : TimedAction(seconds), to_(to) {}
    Vec2 from_, to_;
};

} // namespace spoke
