#include "runtime/Scheduler.h"

#include "scene/Node.h"

#include <algorithm>

namespace spoke {

namespace {
// Room the lists have from the start, so that a callback scheduled in the middle of a screen
// does not grow them in a steady frame.
constexpr std::size_t kReservedCallbacks = 64;
} // namespace

Scheduler::Scheduler() {
    everyFrame_.reserve(kReservedCallbacks);
    timers_.reserve(kReservedCallbacks);
    adding_.reserve(kReservedCallbacks);
    stale_.reserve(kReservedCallbacks);
}

Scheduler& Scheduler::shared() {
    // Never destroyed: nodes released during exit still unschedule themselves here.
    static auto* scheduler = new Scheduler;
    return *scheduler;
}

void Scheduler::scheduleEveryFrame(Node* target) {
    if (!target || isScheduledEveryFrame(target)) return;
    everyFrame_.push_back(target);
}

void Scheduler::unscheduleEveryFrame(Node* target) {
    std::replace(everyFrame_.begin(), everyFrame_.end(), target, static_cast<Node*>(nullptr));
    anyRemoved_ = true;
    if (!ticking_) removeStale();
}

bool Scheduler::isScheduledEveryFrame(const Node* target) const {
    return target && std::find(everyFrame_.begin(), everyFrame_.end(), target) != everyFrame_.end();
}

void Scheduler::schedule(Node* target, const std::string& key, float seconds, bool repeatOnce,
                         std::function<void(float)> callback) {
    if (!target || !callback) return;
    removeTimersWhere([&](const Timer& t) { return t.target == target && t.key == key; });
    Timer timer{target,
                key,
                std::max(0.0, static_cast<double>(seconds)),
                0.0,
                repeatOnce,
                false,
                std::move(callback)};
    (ticking_ ? adding_ : timers_).push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    removeTimersWhere([&](const Timer& t) { return t.target == target && t.key == key; });
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const auto* list : {&timers_, &adding_})
        for (const Timer& t : *list)
            if (!t.removed && t.target == target && t.key == key) return true;
    return false;
}

void Scheduler::unscheduleAll(Node* target) {
    std::replace(everyFrame_.begin(), everyFrame_.end(), target, static_cast<Node*>(nullptr));
    anyRemoved_ = true;
    removeTimersWhere([target](const Timer& t) { return t.target == target; });
}

void Scheduler::tick(float dt) {
    // While ticking, entries are only marked: callbacks may (un)schedule or destroy anything.
    ticking_ = true;
    const std::size_t updates = everyFrame_.size();
    for (std::size_t i = 0; i < updates; ++i) {
        Node* target = everyFrame_[i];
        if (target && target->isOnStage()) target->update(dt);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& timer = timers_[i];
        if (timer.removed || !timer.target->isOnStage()) continue;
        timer.elapsed += dt;
        if (timer.interval <= 0 || timer.elapsed >= timer.interval - kTimeTolerance) fire(timer);
    }
    ticking_ = false;
    for (Timer& timer : adding_)
        timers_.push_back(std::move(timer));
    adding_.clear();
    removeStale();
}

void Scheduler::fire(Timer& timer) {
    auto since = static_cast<float>(timer.elapsed);
    if (timer.once) {
        timer.removed = true;
        anyRemoved_ = true;
    } else {
        timer.elapsed = timer.interval > 0 ? std::max(0.0, timer.elapsed - timer.interval) : 0.0;
    }
    timer.callback(since);
}

template <class Match> void Scheduler::removeTimersWhere(Match match) {
    for (auto* list : {&timers_, &adding_})
        for (Timer& t : *list)
            if (!t.removed && match(t)) {
                t.removed = true;
                anyRemoved_ = true;
            }
    if (!ticking_) removeStale();
}

void Scheduler::removeStale() {
    // Most frames remove nothing.
    if (!anyRemoved_) return;
    anyRemoved_ = false;
    everyFrame_.erase(std::remove(everyFrame_.begin(), everyFrame_.end(), nullptr), everyFrame_.end());
    // Destroying a callback can destroy the nodes it holds, whose destructors call back in here:
    // the lists are settled before anything is destroyed. The room for the stale timers is
    // borrowed and handed back, so a once-timer's end does not allocate; a call from within
    // finds it lent out and makes its own.
    std::vector<Timer> stale = std::move(stale_);
    auto sweep = [&stale](std::vector<Timer>& list) {
        std::size_t kept = 0;
        for (Timer& t : list) {
            if (t.removed)
                stale.push_back(std::move(t));
            else if (&list[kept++] != &t)
                list[kept - 1] = std::move(t);
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
    };
    sweep(timers_);
    sweep(adding_);
    stale.clear();
    if (stale_.capacity() < stale.capacity()) stale_ = std::move(stale);
}

} // namespace spoke
