#include "action/ActionRunner.h"

#include "action/Action.h"
#include "scene/Node.h"

namespace spoke {

namespace {
// Room the lists have from the start, so that the first actions run during a tick (a ride's
// first speed change) or stopped together do not grow them in the middle of a steady frame.
constexpr std::size_t kReservedEntries = 64;
} // namespace

ActionRunner::ActionRunner() {
    entries_.reserve(kReservedEntries);
    adding_.reserve(kReservedEntries);
    spare_.reserve(kReservedEntries);
}

ActionRunner& ActionRunner::shared() {
    // Never destroyed: nodes released during exit still stop their actions here.
    static auto* runner = new ActionRunner;
    return *runner;
}

void ActionRunner::run(Action* action, Node* target) {
    if (!action || !target) return;
    action->start(target);
    (ticking_ ? adding_ : entries_).push_back({target, Ref<Action>(action), false});
}

void ActionRunner::stop(Action* action) {
    stopWhere([action](const Entry& e) { return e.action.get() == action; });
}

void ActionRunner::stopAll(Node* target) {
    stopWhere([target](const Entry& e) { return e.target == target; });
}

void ActionRunner::stopByTag(Node* target, int tag) {
    stopWhere([target, tag](const Entry& e) { return e.target == target && e.action->tag() == tag; });
}

Action* ActionRunner::byTag(const Node* target, int tag) const {
    for (const auto* list : {&entries_, &adding_})
        for (const Entry& e : *list)
            if (!e.stopped && e.target == target && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

int ActionRunner::count(const Node* target) const {
    int n = 0;
    for (const auto* list : {&entries_, &adding_})
        for (const Entry& e : *list)
            n += (!e.stopped && e.target == target);
    return n;
}

std::size_t ActionRunner::total() const {
    std::size_t n = 0;
    for (const auto* list : {&entries_, &adding_})
        for (const Entry& e : *list)
            n += !e.stopped;
    return n;
}

void ActionRunner::tick(double dt) {
    // While ticking, entries are only marked: call-backs may run, stop or destroy anything.
    ticking_ = true;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].stopped || !entries_[i].target->isOnStage()) continue;
        Action* action = entries_[i].action.get();
        action->step(dt);
        if (!entries_[i].stopped && action->isDone()) {
            entries_[i].stopped = true;
            anyStopped_ = true;
            action->stop();
        }
    }
    ticking_ = false;
    for (Entry& e : adding_)
        entries_.push_back(std::move(e));
    adding_.clear();
    removeStopped();
}

template <class Match> void ActionRunner::stopWhere(Match match) {
    for (auto* list : {&entries_, &adding_})
        for (Entry& e : *list)
            if (!e.stopped && match(e)) {
                e.stopped = true;
                anyStopped_ = true;
                e.action->stop();
            }
    if (!ticking_) removeStopped();
}

void ActionRunner::removeStopped() {
    // Most ticks stop nothing.
    if (!anyStopped_) return;
    anyStopped_ = false;
    // Releasing an action can destroy nodes, whose destructors call back in here: the lists are
    // settled before anything is released.
    // The spare list keeps its capacity from sweep to sweep; a sweep called back from a release
    // finds it taken and starts a list of its own.
    std::vector<Entry> finished;
    finished.swap(spare_);
    auto sweep = [&finished](std::vector<Entry>& list) {
        std::size_t kept = 0;
        for (Entry& e : list) {
            if (e.stopped)
                finished.push_back(std::move(e));
            else if (&list[kept++] != &e)
                list[kept - 1] = std::move(e);
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
    };
    sweep(entries_);
    sweep(adding_);
    finished.clear();
    if (spare_.capacity() < finished.capacity()) spare_.swap(finished);
}

} // namespace spoke
